import { describe, expect, it } from "vitest";
import { EditorSelection, EditorState, Transaction } from "@codemirror/state";
import type { EditorView } from "@codemirror/view";
import { commandKeys, shortcutLabel } from "../../ui/editor/commandKeys";
import { editorKeymap, formatKeyCommands } from "../../ui/editor/editorKeymap";
import { helpRows } from "../../ui/workspace/chrome/helpRows";

describe("command keys", () => {
  it("gives each chord to one command", () => {
    const chords = commandKeys.map((entry) => entry.key.toLowerCase());
    expect(chords.filter((chord, i) => chords.indexOf(chord) !== i)).toEqual([]);
  });

  it.each([
    ["save_as", "Ctrl+Shift+S"],
    ["previous_tab", "Ctrl+Shift+Tab"],
    ["quote", "Ctrl+Shift+."],
    ["body_text", "Ctrl+0"],
    ["select_all", "Ctrl+A"],
    ["open_folder", undefined],
  ])("shows %s as %s", (command, label) => {
    expect(shortcutLabel(command)).toBe(label);
  });

  it("shows the same shortcuts in the Markdown reference as before", () => {
    expect(helpRows.map((row) => row.shortcut)).toEqual([
      "Ctrl+1〜6",
      "Ctrl+B",
      "Ctrl+I",
      "Ctrl+Shift+X",
      "Ctrl+E",
      "Ctrl+Shift+E",
      "Ctrl+Shift+8",
      "Ctrl+Shift+7",
      "Ctrl+Shift+9",
      "Ctrl+Shift+.",
      "Ctrl+K",
      "Ctrl+Shift+P",
      "Ctrl+Shift+T",
      "Ctrl+Shift+L",
    ]);
  });

  // A chord on a digit or punctuation key is matched by its physical key; a
  // wrong key code would leave the shortcut shown in the interface dead.
  it("binds every formatting chord to its command in the editor", () => {
    const run = (doc: string, press: (view: EditorView) => boolean) => {
      let state = EditorState.create({ doc, selection: EditorSelection.range(4, 7) });
      const target = {
        get state() {
          return state;
        },
        dispatch: (tr: Transaction) => void (state = tr.state),
        focus: () => {},
      };
      return press(target as unknown as EditorView) ? state.doc.toString() : null;
    };
    for (const [command, format] of Object.entries(formatKeyCommands)) {
      const doc = command === "body_text" ? "## one two" : "one two";
      const key = commandKeys.find((entry) => entry.command === command)!.key;
      const parts = key.split("-");
      const name = parts[parts.length - 1];
      const event = {
        key: name,
        code: /[0-9]/.test(name) ? `Digit${name}` : name === "." ? "Period" : `Key${name.toUpperCase()}`,
        ctrlKey: true,
        shiftKey: parts.includes("Shift"),
        altKey: false,
        metaKey: false,
      } as KeyboardEvent;
      const pressed = run(doc, (view) =>
        editorKeymap.some((binding) =>
          binding.key !== undefined ? binding.key === key && binding.run!(view) : binding.any!(view, event),
        ),
      );
      const expected = run(doc, (view) => format(view));
      expect({ key, text: pressed }).toEqual({ key, text: expected });
      expect(expected, key).not.toBe(doc);
    }
  });
});
