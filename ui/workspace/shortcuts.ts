// The window-wide keys: they act wherever the keyboard focus is. Other
// accelerators shown in the menus are editor bindings and act only there.

import { isEditorChord, shortcutKeyName, type WindowKeyCommand, windowCommandOf } from "../editor";

export type ShortcutAction = WindowKeyCommand;

export interface ShortcutKey {
  readonly key: string;
  readonly code: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly shiftKey: boolean;
}

/**
 * The action of a key press, or null. Meta counts as Ctrl, letters match in
 * either case and Alt is not looked at. A window key held with Shift acts as
 * without it unless Shift makes a key of its own: Ctrl+Shift+S saves as, and
 * Ctrl+Shift+P belongs to the editor, which inserts an image with it.
 */
export function shortcutAction(event: ShortcutKey): ShortcutAction | null {
  if (!event.ctrlKey && !event.metaKey) return null;
  // Shift+Tab can arrive without a key name of its own; its physical key still says Tab.
  const name = event.code === "Tab" ? "Tab" : shortcutKeyName(event);
  const chord = (shift: boolean) => `Mod-${shift ? "Shift-" : ""}${name}`;
  const exact = windowCommandOf(chord(event.shiftKey));
  if (exact) return exact;
  if (event.shiftKey && !isEditorChord(chord(true))) return windowCommandOf(chord(false)) ?? null;
  return null;
}
