import { describe, expect, it } from "vitest";
import { EditorSelection, EditorState } from "@codemirror/state";
import { EditorView, KeyBinding, keymap } from "@codemirror/view";
import { defaultKeymap } from "@codemirror/commands";
import { searchKeymap } from "@codemirror/search";
import { mainEditorExtensions, sourcePaneExtensions } from "../../ui/editor/editorConfig";
import {
  EditorOptions,
  EditorSlot,
  dataPillSlot,
  fontSlot,
  lineNumberSlot,
  mainEditorSlots,
  refill,
  themeSlot,
  wrapSlot,
} from "../../ui/editor/editorSlots";
import { editorKeymap } from "../../ui/editor/editorKeymap";
import { editorTheme, editorThemeId } from "../../ui/editor/themes";
import { editorFontTheme } from "../../ui/editor/baseTheme";
import { caretLine, selectedCount } from "../../ui/editor/editorReports";

const png = "data:image/png;base64," + "A".repeat(40);

const darkWithLines: EditorOptions = {
  theme: "dark",
  showLineNumbers: true,
  wordWrap: false,
  livePreview: false,
  fontFamily: "serif",
  fontSize: 20,
};
const lightLive: EditorOptions = {
  theme: "light",
  showLineNumbers: false,
  wordWrap: true,
  livePreview: true,
  fontFamily: "monospace",
  fontSize: 12,
};

const allSlots: [string, EditorSlot][] = [
  ["theme", themeSlot],
  ["line numbers", lineNumberSlot],
  ["wrap", wrapSlot],
  ["font", fontSlot],
  ["data pills", dataPillSlot],
];

function mainState(options: EditorOptions, doc = ""): EditorState {
  return EditorState.create({ doc, extensions: mainEditorExtensions(options, []) });
}

describe("main pane slots", () => {
  it.each(allSlots)("re-fills the %s slot of a stored state", (_name, slot) => {
    const stored = mainState(darkWithLines);
    const shown = stored.update({ effects: refill(mainEditorSlots, lightLive) }).state;
    expect(slot.content(lightLive)).not.toEqual(slot.content(darkWithLines));
    expect(slot.compartment.get(stored)).toEqual(slot.content(darkWithLines));
    expect(slot.compartment.get(shown)).toEqual(slot.content(lightLive));
  });

  it("fills the slots from the properties", () => {
    const state = mainState(darkWithLines);
    expect(themeSlot.compartment.get(state)).toBe(editorTheme("dark"));
    expect(wrapSlot.compartment.get(state)).toEqual([]);
    expect(fontSlot.compartment.get(state)).toBe(editorFontTheme("serif", 20));
    expect(wrapSlot.compartment.get(mainState(lightLive))).toBe(EditorView.lineWrapping);
  });

  it("shows data pills only while the live view is off, keeping text and history", () => {
    const source = mainState(darkWithLines, png).update({ changes: { from: 0, insert: "x" } }).state;
    expect(source.facet(EditorView.atomicRanges)).toHaveLength(1);
    const live = source.update({ effects: refill(mainEditorSlots, lightLive) }).state;
    // What is atomic now comes from the live view and its table widgets alone.
    expect(live.facet(EditorView.atomicRanges)).toHaveLength(2);
    expect(live.doc.toString()).toBe("x" + png);
    expect(live.facet(EditorState.allowMultipleSelections)).toBe(true);
  });
});

function bindingsInOrder(state: EditorState): readonly KeyBinding[] {
  return state.facet(keymap).flat();
}

describe("keymap order", () => {
  const panes: [string, EditorState][] = [
    ["main pane", mainState(darkWithLines)],
    ["source pane", EditorState.create({ extensions: sourcePaneExtensions(darkWithLines, []) })],
  ];
  const libraryBindings = [...searchKeymap, ...defaultKeymap];
  const contested = ["Mod-i", "Mod-Shift-l", "Mod-g"];

  it.each(panes)("puts the program's keys ahead of the library's in the %s", (_name, state) => {
    const order = bindingsInOrder(state);
    for (const key of contested) {
      const ours = order.findIndex((b) => editorKeymap.includes(b) && b.key === key);
      const theirs = order.findIndex((b) => libraryBindings.includes(b) && b.key === key);
      expect(ours).toBeGreaterThanOrEqual(0);
      expect(theirs).toBeGreaterThan(ours);
    }
  });

  it.each(panes)("keeps the Markdown keys ahead of the program's in the %s", (_name, state) => {
    const order = bindingsInOrder(state);
    const enter = order.findIndex((b) => b.key === "Enter");
    expect(enter).toBeLessThan(order.indexOf(editorKeymap[0]));
  });
});

describe("themes", () => {
  const ids: [appTheme: string, id: string][] = [
    ["dark", "dark"],
    ["grey", "mono"],
    ["light", "light"],
    ["sepia", "light"],
    ["", "light"],
  ];
  it.each(ids)("app theme %j selects the editor theme %j", (appTheme, id) => {
    expect(editorThemeId(appTheme)).toBe(id);
  });

  it("gives the light theme for an unknown id and one theme per id", () => {
    expect(editorTheme("nope")).toBe(editorTheme("light"));
    expect(new Set(["light", "mono", "dark"].map(editorTheme)).size).toBe(3);
  });

  it("reuses one font theme per family and size", () => {
    expect(editorFontTheme("serif", 15)).toBe(editorFontTheme("serif", 15));
    expect(editorFontTheme("serif", 15)).not.toBe(editorFontTheme("serif", 16));
  });
});

describe("caret reports", () => {
  const cases: [name: string, doc: string, ranges: [number, number][], line: number, column: number, count: number][] =
    [
      ["a caret on the first line", "abc\ndef", [[1, 1]], 1, 2, 0],
      ["a caret at the start of a later line", "abc\ndef", [[4, 4]], 2, 1, 0],
      ["a selection reported at its head", "abc\ndef", [[1, 6]], 2, 3, 5],
      ["a backward selection", "abc\ndef", [[6, 1]], 1, 2, 5],
      [
        "several ranges summed",
        "abcdef",
        [
          [0, 2],
          [3, 6],
        ],
        1,
        7,
        5,
      ],
    ];
  it.each(cases)("%s", (_name, doc, ranges, line, column, count) => {
    const state = EditorState.create({
      doc,
      selection: EditorSelection.create(
        ranges.map(([a, h]) => EditorSelection.range(a, h)),
        ranges.length - 1,
      ),
      extensions: EditorState.allowMultipleSelections.of(true),
    });
    expect(caretLine(state)).toEqual({ line, column });
    expect(selectedCount(state)).toBe(count);
  });
});
