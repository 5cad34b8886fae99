// The menu bar in the title bar. It draws the menu model it is given and
// remembers only which menu and entry are open; keys and pointer moves are
// turned into new states by menuNavigation.

import { useEffect, useRef, useState, type MouseEvent, type ReactNode } from "react";
import { isSelectable, type Menu, type MenuEntry } from "./menuModel";
import { hoverEntry, hoverSubEntry, menuBarClosed, menuKey, openMenuAt, type MenuBarState } from "./menuNavigation";
import "../styles/workspace.css";

export interface MenuBarProps {
  readonly menus: readonly Menu[];
  /** Receives the command id of a chosen entry, after the menu has closed. */
  readonly onCommand: (id: string) => void;
}

// Presses on the bar and its rows never take the focus, so the editor keeps
// its caret and selection.
const keepFocus = (event: MouseEvent) => event.preventDefault();

export function MenuBar({ menus, onCommand }: MenuBarProps) {
  const [state, setState] = useState<MenuBarState>(menuBarClosed);
  const root = useRef<HTMLDivElement>(null);
  const latest = useRef({ menus, state, onCommand });
  latest.current = { menus, state, onCommand };

  const choose = (id: string) => {
    setState(menuBarClosed);
    onCommand(id);
  };

  // On the window, in the capture phase: while a menu is open its keys are
  // taken before the editor or any other element sees them.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { menus, state, onCommand } = latest.current;
      const outcome = menuKey(menus, state, event);
      if (!outcome.taken) return;
      event.preventDefault();
      event.stopPropagation();
      latest.current.state = outcome.state;
      setState(outcome.state);
      if (outcome.command !== null) onCommand(outcome.command);
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, []);

  const isOpen = state.openMenu !== null;
  useEffect(() => {
    if (!isOpen) return;
    const closeOnOutsidePress = (event: globalThis.MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setState(menuBarClosed);
    };
    document.addEventListener("mousedown", closeOnOutsidePress, true);
    return () => document.removeEventListener("mousedown", closeOnOutsidePress, true);
  }, [isOpen]);

  return (
    <div className="menubar" role="menubar" ref={root}>
      {menus.map((menu, index) => {
        const open = state.openMenu === index;
        return (
          <div className="menubar-menu" key={menu.accessKey}>
            <div
              role="menuitem"
              aria-haspopup="menu"
              aria-expanded={open}
              className={open ? "menubar-title open" : "menubar-title"}
              onMouseDown={(event) => {
                if (event.button !== 0) return;
                event.preventDefault();
                setState(open ? menuBarClosed : openMenuAt(index));
              }}
              onMouseEnter={() => {
                if (isOpen && !open) setState(openMenuAt(index));
              }}
            >
              {menu.label}(<u>{menu.accessKey}</u>)
            </div>
            {open && (
              <MenuPopup
                entries={menu.entries}
                highlight={state.highlight}
                openSubmenu={state.openSubmenu}
                subHighlight={state.subHighlight}
                onHover={(i) => setState((s) => hoverEntry(s, menu.entries, i))}
                onSubHover={(entries, i) => setState((s) => hoverSubEntry(s, entries, i))}
                onChoose={choose}
              />
            )}
          </div>
        );
      })}
    </div>
  );
}

interface MenuPopupProps {
  readonly entries: readonly MenuEntry[];
  readonly highlight: number | null;
  readonly openSubmenu: string | null;
  readonly subHighlight: number | null;
  onHover(index: number): void;
  onSubHover(entries: readonly MenuEntry[], index: number): void;
  onChoose(id: string): void;
}

function MenuPopup(props: MenuPopupProps) {
  return (
    <div role="menu" className="menu-popup">
      {props.entries.map((entry, index) => {
        const submenuShown = entry.kind === "sub" && props.openSubmenu === entry.label;
        return (
          <MenuRow
            key={index}
            entry={entry}
            highlighted={props.highlight === index || submenuShown}
            onHover={() => props.onHover(index)}
            onChoose={props.onChoose}
          >
            {submenuShown && entry.kind === "sub" && (
              <div role="menu" className="menu-popup menu-submenu">
                {entry.entries.map((subEntry, subIndex) => (
                  <MenuRow
                    key={subIndex}
                    entry={subEntry}
                    highlighted={props.subHighlight === subIndex}
                    onHover={() => props.onSubHover(entry.entries, subIndex)}
                    onChoose={props.onChoose}
                  />
                ))}
              </div>
            )}
          </MenuRow>
        );
      })}
    </div>
  );
}

interface MenuRowProps {
  readonly entry: MenuEntry;
  readonly highlighted: boolean;
  onHover(): void;
  onChoose(id: string): void;
  readonly children?: ReactNode;
}

function MenuRow({ entry, highlighted, onHover, onChoose, children }: MenuRowProps) {
  if (entry.kind === "sep") return <div className="menu-sep" role="separator" onMouseDown={keepFocus} />;
  const disabled = entry.kind !== "sub" && entry.disabled;
  const classes = ["menu-row"];
  if (disabled) classes.push("disabled");
  else if (highlighted && isSelectable(entry)) classes.push("highlighted");
  return (
    <div
      role="menuitem"
      aria-disabled={disabled || undefined}
      aria-checked={entry.kind === "check" ? entry.checked : undefined}
      aria-haspopup={entry.kind === "sub" ? "menu" : undefined}
      className={classes.join(" ")}
      onMouseDown={keepFocus}
      onMouseEnter={onHover}
      onClick={(event) => {
        event.stopPropagation();
        if (entry.kind !== "sub" && !entry.disabled) onChoose(entry.id);
      }}
    >
      <span className="menu-gutter">{entry.kind === "check" && entry.checked ? "✓" : ""}</span>
      <span className="menu-label">{entry.label}</span>
      {entry.kind === "item" && entry.accel && <span className="menu-accel">{entry.accel}</span>}
      {entry.kind === "sub" && <span className="menu-arrow">▸</span>}
      {children}
    </div>
  );
}
