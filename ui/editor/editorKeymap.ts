// The program's own editor keys, installed ahead of the library keymaps so
// that Ctrl+I, Ctrl+Shift+L and Ctrl+G are ours rather than the library's.

import { Prec } from "@codemirror/state";
import { Command, EditorView, KeyBinding, runScopeHandlers } from "@codemirror/view";
import { shortcutKeyName } from "./physicalKeys";
import { commandKeys, type EditorKeyCommand, keyOf } from "./commandKeys";
import { openSearchPanel } from "@codemirror/search";
import {
  insertCodeBlock,
  insertImage,
  insertLink,
  insertRule,
  insertTable,
  type MarkdownCommand,
  setHeading,
  toggleLinePrefix,
  toggleWrap,
} from "./markdownCommands";

/** The Markdown command of each formatting key; the toolbar's buttons run the same. */
export const formatKeyCommands: Readonly<Record<Exclude<EditorKeyCommand, "replace">, MarkdownCommand>> = {
  bold: toggleWrap("**"),
  italic: toggleWrap("*"),
  strike: toggleWrap("~~"),
  code: toggleWrap("`"),
  heading_1: setHeading(1),
  heading_2: setHeading(2),
  heading_3: setHeading(3),
  heading_4: setHeading(4),
  heading_5: setHeading(5),
  heading_6: setHeading(6),
  body_text: setHeading(0),
  bullet: toggleLinePrefix("- "),
  ordered: toggleLinePrefix("1. "),
  check: toggleLinePrefix("- [ ] "),
  quote: toggleLinePrefix("> "),
  link: insertLink,
  image: insertImage,
  codeblock: insertCodeBlock,
  table: insertTable,
  rule: insertRule,
};

const editorKeyCommands: Readonly<Record<EditorKeyCommand, Command>> = {
  ...formatKeyCommands,
  replace: openSearchPanel,
};

const punctuationCodes: Readonly<Record<string, string>> = { ".": "Period" };

// Letters are bound by name. Digits and punctuation are matched by their
// physical key, so Ctrl+Shift+8 works whatever character the keyboard layout
// puts on that key.
function binding(key: string, run: Command): KeyBinding {
  const parts = key.split("-");
  const name = parts[parts.length - 1];
  if (/^[a-z]$/.test(name)) return { key, run };
  const code = /^[0-9]$/.test(name) ? `Digit${name}` : punctuationCodes[name];
  const shift = parts.includes("Shift");
  return {
    any: (view, event) =>
      event.code === code && event.ctrlKey && event.shiftKey === shift && !event.altKey && !event.metaKey && run(view),
  };
}

export const editorKeymap: readonly KeyBinding[] = [
  ...commandKeys.flatMap((entry) =>
    entry.scope === "editor" ? [binding(entry.key, editorKeyCommands[entry.command])] : [],
  ),
  // Handled here only to keep the library's find-next off the key; the
  // window-level go-to-line handler still sees it.
  { key: keyOf("goto_line"), run: () => true },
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
