import { describe, expect, it } from "vitest";
import { EditorState } from "@codemirror/state";
import { ensureSyntaxTree } from "@codemirror/language";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import {
  activeFormatsAt,
  type FormatName,
  headingLevelOf,
  syntaxEdit,
  syntaxTargetAt,
} from "../../ui/editor/formatState";
import { parseSelection } from "../shared/selection.mjs";

/// A state of `marked` without its caret mark, and the offset where the caret stood.
function caretIn(marked: string): { state: EditorState; pos: number } {
  const { text: doc, ranges } = parseSelection(marked);
  const pos = ranges[0][0];
  const state = EditorState.create({ doc, extensions: markdown({ base: markdownLanguage }) });
  expect(ensureSyntaxTree(state, doc.length, 5000)).not.toBeNull();
  return { state, pos };
}

describe("activeFormatsAt", () => {
  it.each<[string, FormatName[]]>([
    ["**bo‸ld**", ["bold"]],
    ["a **bold**‸ after", ["bold"]],
    ["‸**bold** after", ["bold"]],
    ["a‸ **b** c", []],
    ["plain te‸xt", []],
    ["*i‸*", ["italic"]],
    ["_i_‸", ["italic"]],
    ["~~s‸~~", ["strike"]],
    ["`c‸`", ["code"]],
    ["***bo‸th***", ["bold", "italic"]],
    ["a **b [c‸](u)** d", ["bold", "link"]],
    ["[si‸te](url)", ["link"]],
    ["![a‸lt](u.png)", ["image"]],
    ["[![i](u)‸](v)", ["image", "link"]],
    ["# Ti‸tle", ["h1"]],
    ["‸## Title", ["h2"]],
    ["###### T‸", ["h6"]],
    ["#Ti‸tle", []],
    ["Setext‸\n===", []],
    ["> q‸uote", ["quote"]],
    ["> - it‸em", ["bullet", "quote"]],
    ["- it‸em", ["bullet"]],
    ["‸- item", ["bullet"]],
    ["- [ ] ta‸sk", ["bullet", "check"]],
    ["* [X] ‸y", ["bullet", "check"]],
    ["- [ ]‸", ["bullet"]],
    ["1. x‸", ["ordered"]],
    ["1. [ ] x‸", ["ordered"]],
    ["- a\n  1. b‸", ["bullet", "ordered"]],
    ["```\nco‸de\n```", ["codeblock"]],
    ["```js\nlet‸ a\n```", ["codeblock"]],
    ["text\n\n    inden‸ted", ["codeblock"]],
    ["| a | b |\n|---|---|\n| 1‸ | **2** |", ["table"]],
    ["| a | b |\n|---|---|\n| 1 | **2‸** |", ["bold", "table"]],
  ])("%j", (marked, expected) => {
    const { state, pos } = caretIn(marked);
    expect([...activeFormatsAt(state, pos)].sort()).toEqual([...expected].sort());
  });
});

describe("syntaxTargetAt", () => {
  it.each([
    ["# A **b‸**", "**b**"],
    ["# A‸ **b**", "# A **b**"],
    ["# A **b**‸", "**b**"],
    ["see [si‸te](url) now", "[site](url)"],
    ["see ![lo‸go](a.png)", "![logo](a.png)"],
    ["[![i‸](u)](v)", "![i](u)"],
    ["x `co‸de` y", "`code`"],
    ["x ~~s‸~~ y", "~~s~~"],
    ["- item *e‸m*", "*em*"],
    ["- it‸em", "- item"],
    ["> quo‸te", "> quote"],
    ["first\nplain te‸xt\nlast", "plain text"],
    ["**multi\nli‸ne**", "line**"],
    ["[multi\nli‸ne](u)", "line](u)"],
    ["| a |\n|---|\n| **c‸** |", "**c**"],
    ["```\nco‸de\n```", "code"],
    ["‸", ""],
  ])("%j", (marked, expected) => {
    const { state, pos } = caretIn(marked);
    const target = syntaxTargetAt(state, pos);
    expect(target.text).toBe(expected);
    expect(state.sliceDoc(target.from, target.to)).toBe(expected);
    expect(target.from).toBeLessThanOrEqual(pos);
    expect(target.to).toBeGreaterThanOrEqual(pos);
  });
});

describe("syntaxEdit", () => {
  const state = EditorState.create({ doc: "see [site](url) now" });

  it.each([
    ["replaces the target and puts the caret after the new text", 4, 15, "[home](url)", "see [home](url) now", 15],
    ["cuts a target that runs past the end", 16, 40, "then", "see [site](url) then", 20],
    ["appends for a target wholly past the end", 30, 40, "!", "see [site](url) now!", 20],
    ["deletes with an empty text", 3, 15, "", "see now", 3],
  ])("%s", (_, from, to, text, doc, caret) => {
    const after = state.update(syntaxEdit(state, from, to, text)).state;
    expect(after.doc.toString()).toBe(doc);
    expect(after.selection.main.head).toBe(caret);
    expect(after.selection.main.empty).toBe(true);
  });
});

describe("headingLevelOf", () => {
  it.each<[FormatName[], number]>([
    [[], 0],
    [["bold", "quote"], 0],
    [["h3", "bold"], 3],
    [["h5", "h2"], 2],
    [["h6"], 6],
  ])("%j", (formats, level) => {
    expect(headingLevelOf(new Set(formats))).toBe(level);
  });
});
