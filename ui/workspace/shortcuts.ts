// The window-wide keys: they act wherever the keyboard focus is. Other
// accelerators shown in the menus are editor bindings and act only there.

import { shortcutKeyName } from "../editor";

export type ShortcutAction =
  | "toggle_sidebar"
  | "next_tab"
  | "previous_tab"
  | "save_as"
  | "save"
  | "new_file"
  | "open_file"
  | "close_tab"
  | "goto_line"
  | "print";

export interface ShortcutKey {
  readonly key: string;
  readonly code: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly shiftKey: boolean;
}

/**
 * The action of a key press, or null. Meta counts as Ctrl, letters match in
 * either case and Alt is not looked at. Shift matters only for S, Tab and P:
 * Ctrl+Shift+P belongs to the editor, which inserts an image with it.
 */
export function shortcutAction(event: ShortcutKey): ShortcutAction | null {
  if (!event.ctrlKey && !event.metaKey) return null;
  // Shift+Tab can arrive without a key name of its own; its physical key still says Tab.
  const key = event.code === "Tab" ? "Tab" : shortcutKeyName(event);
  if (key === "b") return event.shiftKey ? "toggle_sidebar" : null;
  if (key === "Tab") return event.shiftKey ? "previous_tab" : "next_tab";
  if (key === "s") return event.shiftKey ? "save_as" : "save";
  if (key === "n") return "new_file";
  if (key === "o") return "open_file";
  if (key === "w") return "close_tab";
  if (key === "g") return "goto_line";
  if (key === "p") return event.shiftKey ? null : "print";
  return null;
}
