import { describe, expect, it } from "vitest";
import { Text } from "@codemirror/state";
import type { EditorView } from "@codemirror/view";
import { setLocale } from "../../ui/i18n";
import {
  countTextWords,
  countTextWordsWithin,
  countWords,
  documentCounts,
  isWhiteSpace,
  formatCount,
  longPieceLength,
  saveStateKey,
  zoomPercent,
} from "../../ui/workspace/chrome/statusCounts";
import { A4_PAGE_HEIGHT, measurePageIndicator, pageIndicatorFor } from "../../ui/workspace/chrome/pageIndicator";

/** The editor's text holding `text`, split into lines at LF as the page's texts are. */
const textOf = (text: string) => Text.of(text.split("\n"));

/** The definition of the count: pieces of the trimmed text split at white-space runs. */
const referenceWords = (text: string) => {
  const trimmed = text.trim();
  return trimmed === "" ? 0 : trimmed.split(/\s+/).length;
};

describe("word count", () => {
  it.each([
    ["", 0],
    ["   \n\t  ", 0],
    ["\u3000\u3000", 0],
    ["日本語の文章を空白なしで書いた一行", 1],
    ["a b c", 3],
    ["a  b c", 3],
    ["  a b c  ", 3],
    ["a\nb\r\nc\td", 4],
    ["日本語\u3000の\u3000文", 3],
    ["no\u00a0break", 2],
    ["em\u2003space", 2],
    ["zero\u200bwidth", 1],
    ["😀 😀", 2],
  ])("%j has %i words", (text, words) => {
    expect(countWords(text)).toBe(words);
  });
});

describe("white space", () => {
  it("is exactly what \\s matches, for every UTF-16 code unit", () => {
    const differing: string[] = [];
    for (let code = 0; code <= 0xffff; code++) {
      if (isWhiteSpace(code) !== /\s/.test(String.fromCharCode(code))) differing.push(code.toString(16));
    }
    expect(differing).toEqual([]);
  });
});

// A small deterministic generator, so a failure can be replayed.
function randomSource(seed: number) {
  let s = seed >>> 0;
  const next = () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
  return {
    below: (n: number) => Math.floor(next() * n),
    pick: <T>(items: readonly T[]) => items[Math.floor(next() * items.length)],
  };
}

const fragments = ["word", " ", "\n", "\u3000", "日本語", "  \n\n ", "a b", "\t", "x\ny", "😀", "\u00a0", ""];

function randomText(random: ReturnType<typeof randomSource>, pieces: number): string {
  let text = "";
  for (let i = 0; i < pieces; i++) text += random.pick(fragments);
  return text;
}

describe("word count of the editor's text", () => {
  it.each([
    ["", 0],
    ["one", 1],
    ["one\ntwo", 2],
    ["one\n\n two \n", 2],
    ["end of line\nstart", 4],
  ])("%j has %i words", (text, words) => {
    expect(countTextWords(textOf(text))).toBe(words);
  });

  it.each([1, 2, 3, 4, 5])("follows random edits of a long text like a full count (seed %i)", (seed) => {
    const random = randomSource(seed);
    // Thousands of lines, so the text is a tree of many pieces.
    let doc = textOf(randomText(random, 20000));
    expect(doc.children).not.toBeNull();
    for (let edit = 0; edit < 300; edit++) {
      const from = random.below(doc.length + 1);
      // Mostly keystrokes, now and then a large cut or paste across pieces.
      const to = Math.min(doc.length, from + (random.below(10) === 0 ? random.below(5000) : random.below(3)));
      const insert = random.below(10) === 0 ? randomText(random, 500) : random.pick(fragments);
      doc = doc.replace(from, to, textOf(insert));
      const counts = documentCounts(doc);
      const whole = doc.toString();
      expect(counts.words).toBe(referenceWords(whole));
      expect(counts.chars).toBe(whole.length);
    }
  });
});

describe("word count of a very long line", () => {
  const lineFragments = fragments.filter((f) => !f.includes("\n"));
  const longLine = (random: ReturnType<typeof randomSource>) => {
    let line = "";
    while (line.length <= longPieceLength) line += random.pick(lineFragments);
    return line;
  };

  it.each([1, 2, 3])("follows keystrokes, cuts and pastes, and a switch to another text (seed %i)", (seed) => {
    const random = randomSource(seed);
    const other = `head\n${longLine(random)}`;
    let doc = textOf(longLine(random));
    for (let edit = 0; edit < 200; edit++) {
      const from = random.below(doc.length + 1);
      const to = Math.min(doc.length, from + (random.below(10) === 0 ? random.below(5000) : random.below(3)));
      const insert = random.below(10) === 0 ? randomText(random, 500) : random.pick(fragments);
      doc = doc.replace(from, to, textOf(insert));
      expect(countTextWords(doc)).toBe(referenceWords(doc.toString()));
      if (edit % 50 === 0) expect(countTextWords(textOf(other))).toBe(referenceWords(other));
    }
  });
});

describe("counting a large text in slices", () => {
  it("counts a new text slice by slice to the full count, and an edit of a counted one at once", () => {
    const random = randomSource(7);
    const whole = randomText(random, 60000);
    const doc = textOf(whole);
    const slice = 20_000;
    let calls = 0;
    let words: number | undefined;
    while ((words = countTextWordsWithin(doc, slice)) === undefined) calls++;
    expect(words).toBe(referenceWords(whole));
    // Each call read about a slice, and no piece twice.
    expect(calls).toBeGreaterThanOrEqual(Math.floor(doc.length / (slice * 2)));
    expect(calls).toBeLessThanOrEqual(Math.ceil(doc.length / slice));

    const edited = doc.replace(doc.length >> 1, (doc.length >> 1) + 3, textOf(" two words "));
    const counted = countTextWordsWithin(edited, 2000);
    expect(counted).toBe(referenceWords(edited.toString()));
  });

  it("answers nothing rather than read past its limit", () => {
    expect(countTextWordsWithin(textOf("word ".repeat(1000).concat("\n").repeat(200)), 5000)).toBeUndefined();
    expect(countTextWordsWithin(textOf("a b"), 0)).toBeUndefined();
  });
});

describe("character count", () => {
  it.each([
    ["", 0],
    ["a\nb", 3],
    ["a\r\nb", 4],
    ["😀", 2],
    ["日本", 2],
  ])("%j has %i UTF-16 code units", (text, chars) => {
    expect(documentCounts(textOf(text)).chars).toBe(chars);
  });
});

describe("count formatting", () => {
  // The web view's default format, whatever the machine running the tests uses.
  const group = new Intl.NumberFormat().formatToParts(1_000_000).find((part) => part.type === "group")?.value;
  const grouped = (...groups: string[]) => groups.join(group);

  it("groups digits in the default number format", () => {
    expect(group).toBeDefined();
    expect(formatCount(0)).toBe("0");
    expect(formatCount(999)).toBe("999");
    expect(formatCount(documentCounts(textOf("x".repeat(1_000_000))).chars)).toBe(grouped("1", "000", "000"));
  });

  it("does not follow the interface language", () => {
    try {
      for (const locale of ["es", "zh", "ja", "en"] as const) {
        setLocale(locale);
        expect(formatCount(1_234_567), locale).toBe(grouped("1", "234", "567"));
      }
    } finally {
      setLocale("ja");
    }
  });
});

describe("save state", () => {
  const failure = "No space left on device (os error 28)";
  it.each([
    [{ saving: true, activeDirty: true, currentPath: "/a.md" }, "status.saving"],
    [{ saving: true, activeDirty: false, currentPath: null }, "status.saving"],
    [{ saving: true, activeDirty: true, currentPath: "/a.md", saveFailure: failure }, "status.saving"],
    [{ saving: false, activeDirty: true, currentPath: "/a.md", saveFailure: failure }, "status.saveFailed"],
    [{ saving: false, activeDirty: true, currentPath: "/a.md" }, "status.unsaved"],
    [{ saving: false, activeDirty: true, currentPath: null }, "status.unsaved"],
    [{ saving: false, activeDirty: false, currentPath: "/a.md" }, "status.saved"],
    [{ saving: false, activeDirty: false, currentPath: null }, "status.noTarget"],
    [{ saving: false, activeDirty: false, currentPath: "" }, "status.noTarget"],
    [{ saving: false, activeDirty: true, currentPath: "/a.md", outside: "deleted" as const }, "disk.deleted"],
    [{ saving: false, activeDirty: true, currentPath: "/a.md", outside: "changed" as const }, "disk.changed"],
    [{ saving: true, activeDirty: true, currentPath: "/a.md", outside: "deleted" as const }, "status.saving"],
  ])("%j shows %s", (facts, key) => {
    expect(saveStateKey({ saveFailure: null, ...facts })).toBe(key);
  });
});

describe("zoom cell", () => {
  // Zoom steps are tenths, which are not exact in binary.
  it.each([
    [1, 100],
    [0.6, 60],
    [0.7, 70],
    [1.1, 110],
    [1.15, 115],
    [2.5, 250],
    [1.234, 123],
  ])("a zoom of %d shows %i %", (zoom, percent) => {
    expect(zoomPercent(zoom)).toBe(percent);
  });
});

describe("page indicator", () => {
  const page = A4_PAGE_HEIGHT;

  it("counts pages of an A4 height at the page scale", () => {
    expect(page).toBeCloseTo(898.02, 2);
  });

  it.each([
    ["an empty document", 0, 0, { cur: 1, total: 1 }],
    ["less than a page", 300, 200, { cur: 1, total: 1 }],
    ["the end of two and a half pages", 2.5 * page, 2.5 * page - 20, { cur: 3, total: 3 }],
    ["the start of two and a half pages", 2.5 * page, 0, { cur: 1, total: 3 }],
    ["a caret exactly on a page boundary", 2 * page, page, { cur: 2, total: 2 }],
    ["exactly one full page", page, page - 1, { cur: 1, total: 1 }],
    ["a caret below the measured content", 100, 5000, { cur: 1, total: 1 }],
    ["a caret above the content", 3 * page, -10, { cur: 1, total: 3 }],
  ])("%s", (_name, height, top, expected) => {
    expect(pageIndicatorFor(height, top)).toEqual(expected);
  });

  it.each([
    [Number.NaN, 0],
    [0, Number.NaN],
    [Number.POSITIVE_INFINITY, 0],
  ])("a failed measurement (%d, %d) gives none", (height, top) => {
    expect(pageIndicatorFor(height, top)).toBeNull();
  });

  // Just the parts of a view the measurement reads.
  function measuredView(contentHeight: number, caretTop: number | Error): EditorView {
    return {
      contentHeight,
      state: { selection: { main: { head: 42 } } },
      lineBlockAt(pos: number) {
        expect(pos).toBe(42);
        if (caretTop instanceof Error) throw caretTop;
        return { top: caretTop };
      },
    } as unknown as EditorView;
  }

  it.each([
    ["a4", "live", { cur: 2, total: 3 }],
    ["a4", "both", { cur: 2, total: 3 }],
    ["a4", "source", null],
    ["paper", "live", null],
    ["flat", "both", null],
  ])("page style %s in the %s layout", (pageStyle, layout, expected) => {
    expect(measurePageIndicator(measuredView(2.5 * page, 1.5 * page), pageStyle, layout)).toEqual(expected);
  });

  it("gives none without an editor or when measuring throws", () => {
    expect(measurePageIndicator(null, "a4", "live")).toBeNull();
    expect(measurePageIndicator(measuredView(1000, new Error("not laid out")), "a4", "live")).toBeNull();
  });
});
