import { describe, expect, it } from "vitest";
import { Text } from "@codemirror/state";
import { drawableOptions, drawnLineLimit, longestDrawnLine, tooLongToDraw } from "../../ui/editor/longLines";
import type { EditorOptions } from "../../ui/editor/editorSlots";

const text = (s: string) => Text.of(s.split("\n"));
const imageData = `data:image/png;base64,${"A".repeat(drawnLineLimit * 2)}`;

describe("tooLongToDraw", () => {
  it.each([
    ["short lines", "# Title\n\nsome text", false],
    ["a line at the limit", "x".repeat(drawnLineLimit), false],
    ["a line past the limit", `a\n${"x".repeat(drawnLineLimit + 1)}\nb`, true],
    ["a long line of embedded image data, drawn as a pill", `![a](${imageData}) and words`, false],
    ["image data beside text past the limit", `![a](${imageData}) ${"x".repeat(drawnLineLimit + 1)}`, true],
    ["image data after text, under the limit", `${"x".repeat(drawnLineLimit - 10)}![a](${imageData})`, false],
    ["text between two runs of image data", `${imageData} ${"x".repeat(drawnLineLimit - 10)} ${imageData}`, false],
    ["text that only starts like image data", `data:image/png;base64,AAAA ${"x".repeat(drawnLineLimit - 20)}`, true],
  ])("%s", (_name, doc, expected) => {
    expect(tooLongToDraw(text(doc))).toBe(expected);
  });

  it("follows edits of a text made of many pieces", () => {
    const lines = Array.from({ length: 20000 }, (_, i) => `line ${i}`);
    let doc = Text.of(lines);
    expect(doc.children).not.toBeNull();
    expect(longestDrawnLine(doc)).toBe("line 19999".length);
    const middle = doc.line(10000);
    doc = doc.replace(middle.from, middle.to, text("y".repeat(drawnLineLimit + 5)));
    // Past the limit, a line is read only as far as one character past it.
    expect(longestDrawnLine(doc)).toBe(drawnLineLimit + 1);
    const long = doc.line(10000);
    doc = doc.replace(long.from + 10, long.to, text(""));
    expect(longestDrawnLine(doc)).toBe("line 19999".length);
    expect(tooLongToDraw(doc)).toBe(false);
  });
});

describe("drawableOptions", () => {
  const options: EditorOptions = {
    theme: "mono",
    showLineNumbers: true,
    wordWrap: true,
    livePreview: true,
    fontFamily: "serif",
    fontSize: 15,
  };

  it("turns off the live view, wrapping and the language only for a text with a line too long", () => {
    expect(drawableOptions(options, text("short"))).toBe(options);
    expect(drawableOptions(options, text("x".repeat(drawnLineLimit + 1)))).toEqual({
      ...options,
      livePreview: false,
      wordWrap: false,
      plainText: true,
    });
  });
});
