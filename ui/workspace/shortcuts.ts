// The window-wide keys: they act wherever the keyboard focus is. Other
// accelerators shown in the menus are editor bindings and act only there.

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

// A character counts as Latin when it is plain ASCII or a letter of the
// Latin script (French, German, Spanish… layouts put their own there).
const latin = /^[\p{ASCII}\p{Script=Latin}]$/u;

/**
 * The key a shortcut is matched on: the typed character, lower-cased; but
 * when a layout types a character that is not Latin (Cyrillic, Greek,
 * Arabic…), the Latin letter or digit of the physical key, so that Ctrl+S
 * is the same key whatever the layout.
 */
export function shortcutKeyName(event: Pick<ShortcutKey, "key" | "code">): string {
  if ([...event.key].length !== 1) return event.key;
  if (latin.test(event.key)) return event.key.toLowerCase();
  const physical = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code);
  return physical ? (physical[1] ?? physical[2]).toLowerCase() : event.key;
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
