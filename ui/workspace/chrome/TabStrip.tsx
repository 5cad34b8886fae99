import { useEffect, useRef, type MouseEvent, type ReactNode } from "react";
import type { TabMeta } from "../tabRecords";
import { localeBinding } from "../../i18n";
import { keyLabel } from "../../editor";
import type { OutsideStatus } from "../diskVersions";
import "../../styles/chrome.css";

export interface TabStripProps {
  tabs: readonly TabMeta[];
  activeTabId: string;
  onSelect(id: string): void;
  onClose(id: string): void;
  onNew(): void;
  /** The file-type icon for a tab, given its path or, without one, its title. */
  renderIcon(name: string): ReactNode;
  /** Drawn between the tabs and the new-tab button (the view-mode select). */
  slot?: ReactNode;
  /** Tabs whose file changed under unsaved edits or was deleted on disk, by id. */
  outside?: Readonly<Record<string, OutsideStatus>>;
}

export function TabStrip({ tabs, activeTabId, onSelect, onClose, onNew, renderIcon, slot, outside }: TabStripProps) {
  const { t } = localeBinding();
  // Anywhere outside a tab counts: the empty strip, the slot and the new-tab button.
  const newOnDoubleClick = (event: MouseEvent<HTMLElement>) => {
    if (!(event.target as Element).closest(".tab")) onNew();
  };
  return (
    <div className="tab-strip" onDoubleClick={newOnDoubleClick}>
      <div className="tab-strip-tabs" role="tablist">
        {tabs.map((tab) => (
          <Tab
            key={tab.id}
            tab={tab}
            active={tab.id === activeTabId}
            outside={outside?.[tab.id]}
            icon={renderIcon(tab.path ?? tab.title)}
            onSelect={onSelect}
            onClose={onClose}
          />
        ))}
      </div>
      {slot !== undefined && <div className="tab-strip-slot">{slot}</div>}
      <button
        type="button"
        className="tab-new"
        aria-label={t("tab.new")}
        title={t("tab.newTitle", { key: keyLabel("new_file") })}
        onClick={onNew}
      >
        ＋
      </button>
    </div>
  );
}

interface TabProps {
  tab: TabMeta;
  active: boolean;
  outside: OutsideStatus | undefined;
  icon: ReactNode;
  onSelect(id: string): void;
  onClose(id: string): void;
}

const PRIMARY_BUTTON = 0;
const MIDDLE_BUTTON = 1;

function Tab({ tab, active, outside, icon, onSelect, onClose }: TabProps) {
  const { t } = localeBinding();
  const element = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (active) element.current?.scrollIntoView({ block: "nearest", inline: "nearest" });
  }, [active]);

  // Selection happens on the press, not on release. The default is prevented
  // so that the press does not take the focus the editor has just been given.
  const onMouseDown = (event: MouseEvent) => {
    if (event.button === PRIMARY_BUTTON) {
      event.preventDefault();
      onSelect(tab.id);
    } else if (event.button === MIDDLE_BUTTON) {
      event.preventDefault();
      onClose(tab.id);
    }
  };

  return (
    <div
      ref={element}
      role="tab"
      aria-selected={active}
      className={["tab", active && "active", outside && `tab-${outside}`].filter(Boolean).join(" ")}
      title={tab.path ?? tab.title}
      onMouseDown={onMouseDown}
    >
      <span className="tab-icon">{icon}</span>
      <span className="tab-title">{tab.title}</span>
      {outside && (
        <span className="tab-outside" role="img" aria-label={t(`disk.${outside}`)} title={t(`disk.${outside}`)}>
          ⚠
        </span>
      )}
      {tab.dirty && (
        <span className="tab-dirty" role="img" aria-label={t("status.unsaved")}>
          ●
        </span>
      )}
      <button
        type="button"
        className="tab-close"
        title={t("tab.close")}
        aria-label={t("tab.close")}
        onMouseDown={(event) => {
          if (event.button !== PRIMARY_BUTTON) return;
          // Closing must not first make the tab active.
          event.preventDefault();
          event.stopPropagation();
        }}
        onClick={() => onClose(tab.id)}
      >
        ×
      </button>
    </div>
  );
}
