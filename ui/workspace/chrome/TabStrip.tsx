import { useEffect, useRef, type MouseEvent, type ReactNode } from "react";
import type { TabMeta } from "../../editor/codec";
import { localeBinding } from "../../i18n";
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
}

export function TabStrip({ tabs, activeTabId, onSelect, onClose, onNew, renderIcon, slot }: TabStripProps) {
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
            icon={renderIcon(tab.path ?? tab.title)}
            onSelect={onSelect}
            onClose={onClose}
          />
        ))}
      </div>
      {slot !== undefined && <div className="tab-strip-slot">{slot}</div>}
      <button type="button" className="tab-new" aria-label={t("tab.new")} title={t("tab.newTitle")} onClick={onNew}>
        ＋
      </button>
    </div>
  );
}

interface TabProps {
  tab: TabMeta;
  active: boolean;
  icon: ReactNode;
  onSelect(id: string): void;
  onClose(id: string): void;
}

const PRIMARY_BUTTON = 0;
const MIDDLE_BUTTON = 1;

function Tab({ tab, active, icon, onSelect, onClose }: TabProps) {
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
      className={active ? "tab active" : "tab"}
      title={tab.path ?? tab.title}
      onMouseDown={onMouseDown}
    >
      <span className="tab-icon">{icon}</span>
      <span className="tab-title">{tab.title}</span>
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
