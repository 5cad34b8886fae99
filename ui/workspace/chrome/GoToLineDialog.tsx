import { useRef, useState, type KeyboardEvent, type MouseEvent } from "react";
import { localeBinding } from "../../i18n";
import { useFocusWhileShown } from "./focus";
import { lineToGo } from "./goToLine";
import { formatCount } from "./statusCounts";
import "../../styles/chrome.css";

export interface GoToLineDialogProps {
  open: boolean;
  /** The editor's line count, or 1 without an editor. */
  maxLine: number;
  /** Receives a line already kept within 1 to `maxLine`. */
  onGo(line: number): void;
  onClose(): void;
}

export function GoToLineDialog({ open, ...rest }: GoToLineDialogProps) {
  // Mounted afresh at each opening, so the field starts empty every time.
  return open ? <GoToLineBox {...rest} /> : null;
}

function GoToLineBox({ maxLine, onGo, onClose }: Omit<GoToLineDialogProps, "open">) {
  const { t } = localeBinding();
  const [text, setText] = useState("");
  const field = useRef<HTMLInputElement>(null);

  useFocusWhileShown(field);

  // Whatever was typed, the dialog closes; only a readable number moves the caret.
  const go = () => {
    const line = lineToGo(text, maxLine);
    if (line !== null) onGo(line);
    onClose();
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Enter") {
      event.preventDefault();
      go();
    } else if (event.key === "Escape") {
      event.preventDefault();
      onClose();
    }
  };
  const closeOnOverlayPress = (event: MouseEvent) => {
    if (event.target === event.currentTarget) onClose();
  };
  const label = t("goto.label", { max: formatCount(maxLine) });

  return (
    <div className="goto-overlay" onMouseDown={closeOnOverlayPress}>
      <div className="goto-box" role="dialog" aria-label={label}>
        <label className="goto-label">
          {label}
          <input
            ref={field}
            className="goto-field"
            type="number"
            min={1}
            max={maxLine}
            placeholder={t("goto.placeholder")}
            value={text}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={onKeyDown}
          />
        </label>
        <div className="goto-buttons">
          <button type="button" className="dialog-button primary" onClick={go}>
            {t("goto.go")}
          </button>
          <button type="button" className="dialog-button" onClick={onClose}>
            {t("goto.cancel")}
          </button>
        </div>
      </div>
    </div>
  );
}
