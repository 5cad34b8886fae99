import { describe, expect, it } from "vitest";
import { DecorationSet, EditorView } from "@codemirror/view";
import { ChangeSpec, EditorState } from "@codemirror/state";
import { imageDataPills, imageDataRuns } from "../../ui/editor/imageDataPills";

const payload = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk";
const png = `data:image/png;base64,${payload}`;

describe("imageDataRuns", () => {
  const cases: [name: string, text: string, runs: [from: number, to: number, type: string][]][] = [
    ["finds a run inside an image link", `![](${png})`, [[4, 4 + png.length, "png"]]],
    [
      "takes the type with dots, plus and minus signs",
      `data:image/svg+xml;base64,${payload}`,
      [[0, 26 + payload.length, "svg+xml"]],
    ],
    ["needs at least 32 characters of data", "data:image/png;base64," + "A".repeat(31), []],
    ["takes exactly 32 characters", "data:image/gif;base64," + "A".repeat(32), [[0, 54, "gif"]]],
    ["stops at a character outside base64", `${png})x`, [[0, png.length, "png"]]],
    ["ignores data that is not base64", `data:image/png,${payload}`, []],
    ["ignores other media types", `data:text/plain;base64,${payload}`, []],
    [
      "finds runs on separate lines",
      `${png}\nx ${png}`,
      [
        [0, png.length, "png"],
        [png.length + 3, 2 * png.length + 3, "png"],
      ],
    ],
    [
      "finds two runs on one line",
      `${png} ${png}`,
      [
        [0, png.length, "png"],
        [png.length + 1, 2 * png.length + 1, "png"],
      ],
    ],
  ];
  it.each(cases)("%s", (_name, text, runs) => {
    expect(imageDataRuns(text).map((r) => [r.from, r.to, r.type])).toEqual(runs);
  });

  it("adds the offset of the line", () => {
    expect(imageDataRuns(png, 100)[0]).toMatchObject({ from: 100, to: 100 + png.length });
  });
});

function pillsOf(state: EditorState): [number, number, string][] {
  const found: [number, number, string][] = [];
  for (const source of state.facet(EditorView.decorations)) {
    const set = source as DecorationSet;
    set.between(0, state.doc.length, (from, to, deco) => {
      found.push([from, to, (deco.spec.widget as { type: string }).type]);
    });
  }
  return found;
}

function scanned(state: EditorState): [number, number, string][] {
  return imageDataRuns(state.doc.toString()).map((r) => [r.from, r.to, r.type]);
}

describe("imageDataPills", () => {
  it("covers every run of the initial text, and nothing else", () => {
    const state = EditorState.create({
      doc: `a\n![](${png})\nb ${png.replace("png", "jpeg")}`,
      extensions: imageDataPills,
    });
    expect(pillsOf(state)).toEqual(scanned(state));
    expect(pillsOf(state).map(([, , type]) => type)).toEqual(["png", "jpeg"]);
  });

  it("makes the pills atomic", () => {
    const state = EditorState.create({ doc: png, extensions: imageDataPills });
    expect(state.facet(EditorView.atomicRanges)).toHaveLength(1);
  });

  // After any edit the pills must be those a search of the whole text finds.
  const edits: [name: string, doc: string, changes: ChangeSpec][] = [
    ["typing next to a run", `x ${png} y`, { from: 1, insert: "z" }],
    ["breaking a run apart", `x ${png} y`, { from: 20, insert: "!" }],
    ["shortening a run below 32 characters", `${png}`, { from: 30, to: png.length }],
    ["completing a run by typing", "data:image/png;base64," + "A".repeat(31), { from: 22, insert: "B" }],
    ["deleting a run whole", `a ${png} b`, { from: 2, to: 2 + png.length }],
    ["joining a line with a run to the line before", `a\n${png}`, { from: 1, to: 2 }],
    ["splitting a line between two runs", `${png} ${png}`, { from: png.length, insert: "\n" }],
    ["pasting several lines with runs", "start\nend", { from: 5, insert: `\n${png}\n![](${png})` }],
    ["changing the type of a run", png, { from: 11, to: 14, insert: "webp" }],
    ["editing far from the runs", `${png}\n\n\nfar`, { from: png.length + 4, insert: "x" }],
  ];
  it.each(edits)("stay equal to a full search after %s", (_name, doc, changes) => {
    const state = EditorState.create({ doc, extensions: imageDataPills }).update({ changes }).state;
    expect(pillsOf(state)).toEqual(scanned(state));
  });

  it("stay equal to a full search through a long series of edits", () => {
    let state = EditorState.create({ doc: `intro\n${png}\n- item ${png} tail\nend`, extensions: imageDataPills });
    let seed = 7;
    const random = (n: number) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % n;
    };
    const inserts = ["x", "\n", png, "A", ";base64,", "data:image/png", ""];
    for (let i = 0; i < 300; i++) {
      const from = random(state.doc.length + 1);
      const to = Math.min(state.doc.length, from + random(12));
      state = state.update({ changes: { from, to, insert: inserts[random(inserts.length)] } }).state;
      expect(pillsOf(state)).toEqual(scanned(state));
    }
  });
});
