// The program's own editor keys, installed ahead of the library keymaps so
// that Ctrl+I, Ctrl+Shift+L and Ctrl+G are ours rather than the library's.

import { Prec } from "@codemirror/state";
import { Command, EditorView, KeyBinding, runScopeHandlers } from "@codemirror/view";
import { shortcutKeyName } from "./physicalKeys";
import { openSearchPanel } from "@codemirror/search";
import {
  insertCodeBlock,
  insertImage,
  insertLink,
  insertRule,
  insertTable,
  setHeading,
  toggleLinePrefix,
  toggleWrap,
} from "./markdownCommands";

// Digits and punctuation are matched by their physical key, so Ctrl+Shift+8
// works whatever character the keyboard layout puts on that key.
function physicalKey(code: string, shift: boolean, run: Command): KeyBinding {
  return {
    any: (view, event) =>
      event.code === code && event.ctrlKey && event.shiftKey === shift && !event.altKey && !event.metaKey && run(view),
  };
}

const headingKeys = [1, 2, 3, 4, 5, 6, 0].map((level) => physicalKey(`Digit${level}`, false, setHeading(level)));

export const editorKeymap: readonly KeyBinding[] = [
  { key: "Mod-b", run: toggleWrap("**") },
  { key: "Mod-i", run: toggleWrap("*") },
  { key: "Mod-Shift-x", run: toggleWrap("~~") },
  { key: "Mod-e", run: toggleWrap("`") },
  ...headingKeys,
  physicalKey("Digit8", true, toggleLinePrefix("- ")),
  physicalKey("Digit7", true, toggleLinePrefix("1. ")),
  physicalKey("Digit9", true, toggleLinePrefix("- [ ] ")),
  physicalKey("Period", true, toggleLinePrefix("> ")),
  { key: "Mod-k", run: insertLink },
  { key: "Mod-Shift-p", run: insertImage },
  { key: "Mod-Shift-e", run: insertCodeBlock },
  { key: "Mod-Shift-t", run: insertTable },
  { key: "Mod-Shift-l", run: insertRule },
  { key: "Mod-h", run: openSearchPanel },
  // Handled here only to keep the library's find-next off the key; the
  // window-level go-to-line handler still sees it.
  { key: "Mod-g", run: () => true },
];

/// Under a layout that types no Latin letters (Cyrillic, Greek, Arabic…) a
/// chord such as Ctrl+B reports its own character, which no binding names,
/// and this engine gives no key code to fall back on. Such a chord is run
/// again as the Latin key of the same physical key, through every binding of
/// the editor.
export const physicalKeyChords = Prec.highest(
  EditorView.domEventHandlers({
    keydown(event, view) {
      if (!event.ctrlKey && !event.metaKey && !event.altKey) return false;
      const name = shortcutKeyName(event);
      if (name === event.key || name.length !== 1 || name.toLowerCase() === event.key.toLowerCase()) return false;
      const latin = new KeyboardEvent("keydown", {
        key: event.shiftKey ? name.toUpperCase() : name,
        code: event.code,
        ctrlKey: event.ctrlKey,
        shiftKey: event.shiftKey,
        altKey: event.altKey,
        metaKey: event.metaKey,
      });
      // The library reads Shift chords of letters through the key code,
      // which a constructed event cannot be given otherwise.
      Object.defineProperty(latin, "keyCode", { value: name.toUpperCase().charCodeAt(0) });
      if (!runScopeHandlers(view, latin, "editor")) return false;
      event.preventDefault();
      return true;
    },
  }),
);
