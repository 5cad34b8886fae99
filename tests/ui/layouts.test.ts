import { describe, expect, it } from "vitest";
import { EditorState } from "@codemirror/state";
import { layoutFlags, paperWidthAt, splitAt } from "../../ui/editor/layouts";
import { setSourceSpacers, sourceSpacerField, spacerSignature } from "../../ui/editor/sourceSpacers";
import { readViewZoom } from "../../ui/workspace/textZoom";

describe("layouts", () => {
  it.each([
    ["live", { live: true, both: false }],
    ["source", { live: false, both: false }],
    ["both", { live: true, both: true }],
    ["sideways", { live: true, both: false }],
  ])("%s shows %j", (layout, flags) => {
    expect(layoutFlags(layout)).toEqual(flags);
  });

  it.each([
    [500, 50],
    [100, 20],
    [-50, 20],
    [900, 80],
    [2000, 80],
    [340, 30],
  ])("a divider dragged to x=%d in a row from 100 to 900 gives %d percent", (x, percent) => {
    expect(splitAt(x, 100, 800)).toBeCloseTo(percent, 10);
  });

  it.each([
    [900, 1, 1000],
    [600, 1, 480],
    [0, 1, 480],
    [2000, 1, 1200],
    [820, 2, 480],
    [1000, 2, 600],
    [760.4, 1, 721],
  ])("the paper handle at x=%d with zoom %d gives %d px", (x, zoom, width) => {
    expect(paperWidthAt(x, 400, zoom)).toBe(width);
  });

  it.each([
    [null, 1.2],
    ["1.5", 1.5],
    ["0", 1.2],
    ["", 1.2],
    ["big", 1.2],
  ])("the web view's zoom from the stored %j is %d", (stored, zoom) => {
    const storage = { getItem: (key: string) => (key === "zoom" ? stored : null) };
    expect(readViewZoom(storage)).toBe(zoom);
  });
});

describe("source spacers", () => {
  const doc = ["one", "two", "three", "four", "five"].join("\n");
  const spacersOf = (state: EditorState) => {
    const found: { at: number; height: number; estimated: number }[] = [];
    state.field(sourceSpacerField).between(0, state.doc.length, (from, _to, deco) => {
      const widget = deco.spec.widget as { height: number; estimatedHeight: number };
      found.push({ at: from, height: widget.height, estimated: widget.estimatedHeight });
    });
    return found;
  };

  it("keeps the positive entries inside the document, in line order, after their lines, estimated in screen pixels", () => {
    const state = EditorState.create({ doc, extensions: sourceSpacerField }).update({
      effects: setSourceSpacers.of({
        entries: [
          { line: 4, height: 12.5 },
          { line: 1, height: 30 },
          { line: 2, height: 0 },
          { line: 9, height: 40 },
          { line: 0, height: 40 },
        ],
        scale: 2.5,
      }),
    }).state;
    expect(spacersOf(state)).toEqual([
      { at: doc.indexOf("\ntwo"), height: 30, estimated: 75 },
      { at: doc.indexOf("\nfive"), height: 12.5, estimated: 31.25 },
    ]);
  });

  it("follows its lines through edits and is replaced whole by the next entries", () => {
    let state = EditorState.create({ doc, extensions: sourceSpacerField }).update({
      effects: setSourceSpacers.of({ entries: [{ line: 3, height: 20 }], scale: 1 }),
    }).state;
    state = state.update({ changes: { from: 0, insert: "zero\n" } }).state;
    expect(spacersOf(state)).toEqual([{ at: state.doc.line(4).to, height: 20, estimated: 20 }]);
    state = state.update({ effects: setSourceSpacers.of({ entries: [{ line: 1, height: 8 }], scale: 1 }) }).state;
    expect(spacersOf(state)).toEqual([{ at: state.doc.line(1).to, height: 8, estimated: 8 }]);
    state = state.update({ effects: setSourceSpacers.of({ entries: [], scale: 1 }) }).state;
    expect(spacersOf(state)).toEqual([]);
  });

  it("signs entries by line and whole pixels", () => {
    expect(
      spacerSignature([
        { line: 3, height: 0 },
        { line: 4, height: 17.4 },
        { line: 5, height: 17.6 },
      ]),
    ).toBe("3:0,4:17,5:18");
  });
});
