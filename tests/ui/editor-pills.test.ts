import { describe, expect, it } from "vitest";
import { DecorationSet, EditorView } from "@codemirror/view";
import { ChangeSpec, EditorState, Text } from "@codemirror/state";
import { imageDataPills, imageDataRuns, scanMoreImageData } from "../../ui/editor/imageDataPills";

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
  // The field's pills; the ones a view adds on screen ahead of the search are functions of the view.
  for (const source of state.facet(EditorView.decorations)) {
    if (typeof source === "function") continue;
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

describe("imageDataPills on a text longer than one search slice", () => {
  // About 3 million characters: runs near the start, in the middle and at the end.
  const filler = "A line of ordinary prose, long enough to count for something.\n".repeat(17000);
  const long = `top ${png}\n${filler}middle ${png}\n${filler}${filler}![](${png.replace("png", "gif")}) end`;
  const scanToEnd = (start: EditorState) => {
    let state = start;
    for (let step = 0; step < 10; step++) state = state.update({ effects: scanMoreImageData.of(null) }).state;
    return state;
  };

  it("searches only the first slice when the state is made, and the rest step by step", () => {
    const state = EditorState.create({ doc: long, extensions: imageDataPills });
    expect(pillsOf(state)).toEqual(scanned(state).slice(0, 1));
    expect(pillsOf(scanToEnd(state))).toEqual(scanned(state));
  });

  // The first slice ends at the end of the line holding its millionth character; a run follows at once.
  const lineEnd = Text.of(filler.split("\n")).lineAt(1_000_000).to;
  const atSliceEnd = `${filler.slice(0, lineEnd)} ${png}\nafter ${png}${filler.slice(lineEnd)}`;
  const sliceEnd = lineEnd + 1 + png.length;
  it.each([
    ["a line break typed at the end of the searched part", { from: sliceEnd, insert: "x\n" }],
    ["a run typed there", { from: sliceEnd, insert: ` ${png}\nz` }],
    ["the next line joined to it", { from: sliceEnd, to: sliceEnd + 1 }],
    ["a stretch across it replaced", { from: sliceEnd - 10, to: sliceEnd + 10, insert: "y" }],
    ["a stretch from before it to past the next run deleted", { from: sliceEnd - 5, to: sliceEnd + 90 }],
  ])("keeps to a full search after %s", (_name, changes) => {
    const state = EditorState.create({ doc: atSliceEnd, extensions: imageDataPills });
    expect(state.doc.lineAt(1_000_000).to).toBe(sliceEnd);
    const edited = state.update({ changes }).state;
    const known = pillsOf(edited).map((pill) => pill.join());
    expect(new Set(known).size).toBe(known.length);
    expect(pillsOf(scanToEnd(edited))).toEqual(scanned(edited));
  });

  it("keeps to a full search through edits before, across and past the searched part", () => {
    let state = EditorState.create({ doc: long, extensions: imageDataPills });
    let seed = 11;
    const random = (n: number) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % n;
    };
    const inserts = ["x", "\n", png, `x ${png} y`, "data:image/png", ";base64,", ""];
    // Half of the edits fall around where the first slice ended, wherever it has moved.
    let sliceEnd = state.doc.lineAt(1_000_000).to;
    for (let i = 0; i < 160; i++) {
      const near = random(2) === 0;
      const from = near ? Math.max(0, sliceEnd - random(100)) : random(state.doc.length + 1);
      const to = Math.min(state.doc.length, from + (random(8) === 0 ? random(300_000) : random(near ? 200 : 12)));
      const tr = state.update({
        changes: { from, to, insert: inserts[random(inserts.length)] },
        effects: i > 120 && random(4) === 0 ? scanMoreImageData.of(null) : [],
      });
      sliceEnd = tr.changes.mapPos(sliceEnd);
      state = tr.state;
      const all = scanned(state).map((run) => run.join());
      // Whatever is known is right and there once; nothing is missing once the search is through.
      const known = pillsOf(state).map((pill) => pill.join());
      expect(known.filter((pill) => !all.includes(pill))).toEqual([]);
      expect(new Set(known).size).toBe(known.length);
    }
    state = scanToEnd(state);
    expect(pillsOf(state)).toEqual(scanned(state));
  });
});
