import { describe, expect, it } from "vitest";
import { history, undo } from "@codemirror/commands";
import { EditorState, Text } from "@codemirror/state";
import type { DecodedDoc } from "../../ui/editor/codec";
import {
  assumedDiskRecord,
  hashText,
  judgeDiskVersion,
  textHasher,
  parseDiskRecord,
  type DiskFile,
  type DiskRecord,
} from "../../ui/workspace/diskVersions";
import { differingStretch, reloadTransaction } from "../../ui/workspace/reloadText";

const known: DiskRecord = { stamp: "1:10:5:100", mtime: 0.0001, hash: hashText("known") };
const file = (raw: string, stamp = "1:11:5:200"): DiskFile => ({
  doc: Text.of([raw]),
  eol: "lf",
  bom: false,
  stamp,
  mtime: 0.0002,
  hash: hashText(raw),
});
const tabShowing = (text: string, dirty: boolean) => ({
  dirty,
  shows: (disk: DecodedDoc) => disk.doc.toString() === text && disk.eol === "lf" && !disk.bom,
});

describe("judging the version on disk", () => {
  it.each([
    ["a clean tab meets new content", file("new"), tabShowing("known", false), "reload"],
    ["unsaved edits meet new content", file("new"), tabShowing("mine", true), "changed"],
    ["the file is gone", null, tabShowing("mine", true), "deleted"],
    ["a clean tab's file is gone", null, tabShowing("known", false), "deleted"],
    ["the file was only touched, under edits", file("known"), tabShowing("mine", true), "adopt"],
    ["the stamp is the known one", file("other", known.stamp!), tabShowing("mine", true), "adopt"],
    ["the disk holds the unsaved text", file("mine"), tabShowing("mine", true), "clean"],
    ["the disk holds what a clean tab shows", file("known"), tabShowing("known", false), "adopt"],
  ] as const)("%s: %s", (_, disk, tab, verdict) => {
    expect(judgeDiskVersion(known, disk, tab)).toBe(verdict);
  });

  it("compares content when nothing was known of the file", () => {
    const unknown = assumedDiskRecord({ stamp: "s", mtime: 2000 }, 1000);
    expect(unknown.stamp).toBe("");
    expect(judgeDiskVersion(unknown, file("theirs", "s"), tabShowing("mine", true))).toBe("changed");
    expect(judgeDiskVersion(unknown, file("mine", "s"), tabShowing("mine", true))).toBe("clean");
  });

  it.each([
    [
      "modified before the session was written",
      { stamp: "s", mtime: 1000 },
      1000,
      { stamp: "s", mtime: 1000, hash: null },
    ],
    ["modified after", { stamp: "s", mtime: 1001 }, 1000, { stamp: "", mtime: 1001, hash: null }],
    ["no time in the session", { stamp: "s", mtime: 5 }, null, { stamp: "", mtime: 5, hash: null }],
    ["no file", null, 1000, { stamp: null, mtime: null, hash: null }],
  ])("assumes what a tab from an older session knew: %s", (_, disk, written, expected) => {
    expect(assumedDiskRecord(disk, written)).toEqual(expected);
  });

  it.each([
    [
      { stamp: "s", mtime: 1, hash: 2 },
      { stamp: "s", mtime: 1, hash: 2 },
    ],
    [{ stamp: null }, { stamp: null, mtime: null, hash: null }],
    [
      { stamp: "s", mtime: "1", hash: 1.5 },
      { stamp: "s", mtime: null, hash: null },
    ],
    [{ stamp: 3 }, undefined],
    [{}, undefined],
    ["s", undefined],
    [null, undefined],
  ])("reads the stored record %j as %j", (stored, expected) => {
    expect(parseDiskRecord(stored)).toEqual(expected);
  });

  it("hashes equal texts alike and near texts apart, within safe integers", () => {
    expect(hashText("# notes\n")).toBe(hashText("# notes\n"));
    const hashes = new Set(["# notes\n", "# notes\r\n", "\uFEFF# notes\n", "# note\n", ""].map(hashText));
    expect(hashes.size).toBe(5);
    for (const hash of hashes) expect(Number.isSafeInteger(hash)).toBe(true);
  });

  it("hashes a text given in pieces as the same text given whole", () => {
    const text = "\uFEFF# 見出し\r\n\u{1F600} body\n";
    for (let cut = 0; cut <= text.length; cut++) {
      const hasher = textHasher();
      for (const piece of [text.slice(0, cut), "", text.slice(cut)]) hasher.add(piece);
      expect(hasher.value()).toBe(hashText(text));
    }
    // Records written by earlier versions keep matching.
    expect(hashText("# notes\n")).toBe(1499459655910374);
  });
});

describe("reloading a text in place", () => {
  it.each([
    ["abc", "abc", null],
    ["one\ntwo\nthree", "one\n2\nthree", { from: 4, to: 7, insert: "2" }],
    ["abc", "abXc", { from: 2, to: 2, insert: "X" }],
    ["aaa", "aa", { from: 2, to: 3, insert: "" }],
    ["", "new", { from: 0, to: 0, insert: "new" }],
    // Both sides share the low half of a pair; the stretch keeps pairs whole.
    ["x\u{1F600}", "x\u{1F601}", { from: 1, to: 3, insert: "\u{1F601}" }],
    ["\u{1F600}y", "\u{1F680}y", { from: 0, to: 2, insert: "\u{1F680}" }],
  ])("changes only what differs: %j → %j", (before, after, stretch) => {
    expect(differingStretch(before, after)).toEqual(stretch);
    if (stretch) {
      expect(before.slice(0, stretch.from) + stretch.insert + before.slice(stretch.to)).toBe(after);
    }
  });

  const stateAt = (doc: string, caret: number) =>
    EditorState.create({ doc, selection: { anchor: caret }, extensions: [history()] });

  it.each([
    ["the same line and column", "l1\nline two\nl3", 3 + 5, "L1\nline 2\nl3\nl4", 3 + 5],
    ["the column cut to a shorter line", "l1\nline two\nl3", 3 + 8, "l1\nab\nl3", 3 + 2],
    ["the last line when lines went", "a\nb\nc\nd", 6 + 1, "a\nb", 2 + 1],
  ])("keeps the caret on %s", (_, before, caret, after, expected) => {
    const state = stateAt(before, caret);
    const next = state.update(reloadTransaction(state, after)!).state;
    expect(next.doc.toString()).toBe(after);
    expect(next.selection.main.head).toBe(expected);
    expect(next.selection.main.empty).toBe(true);
  });

  it("is one undo step of its own, which gives back what was shown", () => {
    let state = stateAt("typed", 5);
    state = state.update({ changes: { from: 5, insert: " more" }, selection: { anchor: 10 } }).state;
    state = state.update(reloadTransaction(state, "from disk")!).state;
    expect(state.doc.toString()).toBe("from disk");
    let undone = false;
    undo({ state, dispatch: (tr) => ((state = tr.state), (undone = true)) });
    expect(undone).toBe(true);
    expect(state.doc.toString()).toBe("typed more");
    expect(state.selection.main.head).toBe(10);
  });

  it("makes nothing of the same text", () => {
    expect(reloadTransaction(stateAt("same", 0), "same")).toBeNull();
  });
});
