// What the menu bar remembers, and how keys and pointer move it. Pure steps
// from one state to the next, so the component only draws and forwards.

import { isSelectable, type Menu, type MenuEntry } from "./menuModel";

export interface MenuBarState {
  readonly openMenu: number | null;
  readonly highlight: number | null;
  /** Label of the submenu entry whose submenu is shown. */
  readonly openSubmenu: string | null;
  readonly subHighlight: number | null;
}

export const menuBarClosed: MenuBarState = { openMenu: null, highlight: null, openSubmenu: null, subHighlight: null };

export function openMenuAt(index: number): MenuBarState {
  return { ...menuBarClosed, openMenu: index };
}

/**
 * The next selectable entry after `from` in direction `step`, wrapping, for at
 * most one round. With nothing highlighted, down lands on the first and up on
 * the last selectable entry.
 */
export function nextSelectable(entries: readonly MenuEntry[], from: number | null, step: 1 | -1): number | null {
  const count = entries.length;
  let index = from ?? (step > 0 ? -1 : count);
  for (let tried = 0; tried < count; tried++) {
    index = (index + step + count) % count;
    if (isSelectable(entries[index])) return index;
  }
  return null;
}

export interface MenuKey {
  readonly key: string;
  readonly code: string;
  readonly altKey: boolean;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
}

export interface MenuKeyOutcome {
  readonly state: MenuBarState;
  /** The key belongs to the menu bar: nothing else may see it. */
  readonly taken: boolean;
  /** The command chosen with Enter, after the menu has closed. */
  readonly command: string | null;
}

const navigationKeys = new Set(["Escape", "ArrowDown", "ArrowUp", "ArrowRight", "ArrowLeft", "Enter"]);

// The letter of the physical key as well, so a layout that puts another
// character under Alt still reaches the menus.
function letterOf(key: MenuKey): string | null {
  if (/^[a-z]$/i.test(key.key)) return key.key.toUpperCase();
  const physical = /^Key([A-Z])$/.exec(key.code);
  return physical ? physical[1] : null;
}

export function menuKey(menus: readonly Menu[], state: MenuBarState, key: MenuKey): MenuKeyOutcome {
  const unchanged: MenuKeyOutcome = { state, taken: false, command: null };
  if (key.altKey && !key.ctrlKey && !key.metaKey) {
    const letter = letterOf(key);
    const index = letter === null ? -1 : menus.findIndex((menu) => menu.accessKey.toUpperCase() === letter);
    if (index >= 0) return { state: openMenuAt(index), taken: true, command: null };
  }
  if (state.openMenu === null || !navigationKeys.has(key.key)) return unchanged;
  const taken = (next: MenuBarState, command: string | null = null): MenuKeyOutcome => ({
    state: next,
    taken: true,
    command,
  });
  const entries = menus[state.openMenu].entries;
  const highlighted = state.highlight === null ? undefined : entries[state.highlight];
  const shift = (step: 1 | -1) => openMenuAt((state.openMenu! + step + menus.length) % menus.length);

  switch (key.key) {
    case "Escape":
      return taken(menuBarClosed);
    case "ArrowDown":
    case "ArrowUp":
      return taken({
        ...state,
        highlight: nextSelectable(entries, state.highlight, key.key === "ArrowDown" ? 1 : -1),
        openSubmenu: null,
        subHighlight: null,
      });
    case "ArrowRight":
      if (highlighted?.kind === "sub") return taken({ ...state, openSubmenu: highlighted.label, subHighlight: null });
      return taken(shift(1));
    case "ArrowLeft":
      if (state.openSubmenu !== null) return taken({ ...state, openSubmenu: null, subHighlight: null });
      return taken(shift(-1));
    default: // Enter
      if (!highlighted) return taken(state);
      if (highlighted.kind === "sub") return taken({ ...state, openSubmenu: highlighted.label, subHighlight: null });
      if ((highlighted.kind === "item" || highlighted.kind === "check") && !highlighted.disabled) {
        return taken(menuBarClosed, highlighted.id);
      }
      return taken(state);
  }
}

/**
 * The pointer moves onto entry `index` of the open menu. A disabled row takes
 * the highlight too, but is never drawn highlighted and Enter does nothing on it.
 */
export function hoverEntry(state: MenuBarState, entries: readonly MenuEntry[], index: number): MenuBarState {
  const entry = entries[index];
  if (!entry || entry.kind === "sep") return state;
  if (entry.kind === "sub") {
    return state.openSubmenu === entry.label && state.highlight === index
      ? state
      : { ...state, highlight: index, openSubmenu: entry.label, subHighlight: null };
  }
  return { ...state, highlight: index, openSubmenu: null, subHighlight: null };
}

/** The pointer moves onto entry `index` of the open submenu. */
export function hoverSubEntry(state: MenuBarState, entries: readonly MenuEntry[], index: number): MenuBarState {
  const entry = entries[index];
  return entry && entry.kind !== "sep" ? { ...state, subHighlight: index } : state;
}
