import type { MouseEvent } from "react";
import { localeBinding } from "../../i18n";
import type { OutsideChoice } from "../diskWatch";
import "../../styles/chrome.css";

export interface DiskChangeBarProps {
  /** The file's name. */
  name: string;
  onChoose(choice: OutsideChoice): void;
}

// A press keeps the focus where it is, in the editor; the keyboard still
// reaches the buttons with Tab.
const keepFocus = (event: MouseEvent) => event.preventDefault();

/** Above the editor while the active tab's file changed on disk under unsaved edits. */
export function DiskChangeBar({ name, onChoose }: DiskChangeBarProps) {
  const { t } = localeBinding();
  const choice = (value: OutsideChoice, key: "disk.reload" | "disk.keepMine" | "disk.compare") => (
    <button type="button" className={`disk-change-${value}`} onMouseDown={keepFocus} onClick={() => onChoose(value)}>
      {t(key)}
    </button>
  );
  return (
    <div className="disk-change-bar" role="alert">
      <span className="disk-change-text">{t("disk.changedNotice", { name })}</span>
      {choice("reload", "disk.reload")}
      {choice("keepMine", "disk.keepMine")}
      {choice("compare", "disk.compare")}
    </div>
  );
}
