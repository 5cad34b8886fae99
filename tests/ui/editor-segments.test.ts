import { describe, expect, it } from "vitest";
import { wordSegmentAt } from "../../ui/editor/segmentMouseSelection";

const segmenter = new Intl.Segmenter(undefined, { granularity: "word" });

describe("wordSegmentAt", () => {
  // Cases run in order; consecutive cases change the text, so a stale cached
  // segmentation would show.
  const cases: [name: string, text: string, offset: number, assoc: -1 | 1, word: string][] = [
    ["takes one word out of a Japanese run", "今日は良い天気です", 3, 1, "良い"],
    ["takes the character before when the click leans to it", "今日は良い天気です", 5, -1, "良い"],
    ["takes the character after when the click leans to it", "今日は良い天気です", 5, 1, "天気"],
    ["keeps punctuation as its own segment", "hello, world", 5, 1, ","],
    ["keeps a blank as its own segment", "hello, world", 6, 1, " "],
    ["takes the last character at the end of the line", "hello", 5, -1, "hello"],
    ["does not step before the start of the line", "word up", 0, -1, "word"],
    ["selects a single-character line", "x", 1, -1, "x"],
    ["reads a new text after another", "今日は良い天気です", 7, 1, "です"],
  ];
  it.each(cases)("%s", (_name, text, offset, assoc, word) => {
    const { from, to } = wordSegmentAt(segmenter, text, offset, assoc);
    expect(text.slice(from, to)).toBe(word);
  });
});
