import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  encodeText,
  encodingLabel,
  encodingSections,
  encodingSummary,
  eolLabel,
  pieceDecoder,
  type Eol,
} from "../../ui/editor/codec";
import { baseName, dirName, isSameOrInside, relativePath, stripMarkdownExtension } from "../../ui/platform/paths";

/** Decodes `raw` handed over in the pieces that the cuts make. */
function decodePieces(raw: string, cuts: readonly number[]) {
  const decoder = pieceDecoder();
  let from = 0;
  for (const cut of [...cuts, raw.length]) {
    decoder.push(raw.slice(from, cut));
    from = cut;
  }
  const { doc, eol, bom } = decoder.finish();
  return { text: doc.toString(), eol, bom };
}

/** Every way to cut `raw` in one or two places, and the text whole. */
function cutsOf(raw: string): number[][] {
  const cuts: number[][] = [[]];
  for (let a = 0; a <= raw.length; a++) {
    for (let b = a; b <= raw.length; b++) cuts.push(a === b ? [a] : [a, b]);
  }
  return cuts;
}

const decoded = (raw: string) => decodePieces(raw, []);

describe("decoding a file's text", () => {
  it.each([
    ["mark before a heading", "\uFEFF# Title", "# Title", "lf", true],
    ["one CR LF among LF breaks", "a\r\nb\nc", "a\nb\nc", "crlf", false],
    ["CR LF only at the very end", "a\nb\r\n", "a\nb\n", "crlf", false],
    ["lone CR", "a\rb", "a\nb", "lf", false],
    ["lone CR at the end", "a\r", "a\n", "lf", false],
    ["CR directly before CR LF", "a\r\r\nb", "a\n\nb", "crlf", false],
    ["CR after CR LF", "a\r\n\rb", "a\n\nb", "crlf", false],
    ["empty file", "", "", "lf", false],
    ["only a mark", "\uFEFF", "", "lf", true],
    ["two marks keep the second", "\uFEFF\uFEFFx", "\uFEFFx", "lf", true],
    ["mark not at the start is text", "a\uFEFF\r\n", "a\uFEFF\n", "crlf", false],
    ["empty lines and a pair of surrogates", "\n\n\u{1F600}\r\n\n", "\n\n\u{1F600}\n\n", "crlf", false],
  ])("%s, whole and cut anywhere", (_name, raw, text, eol, bom) => {
    for (const cuts of cutsOf(raw)) expect(decodePieces(raw, cuts), `cut at ${cuts}`).toEqual({ text, eol, bom });
  });

  it("decodes a longer text in pieces of any size as it decodes it whole", () => {
    const raw = "\uFEFF# 見出し\r\n\r\nparagraph \u{1F600}\rnext\n- item\r\n\r\r\n" + "x".repeat(40) + "\r";
    const whole = decoded(raw);
    for (let size = 1; size < 12; size++) {
      const cuts = Array.from({ length: Math.floor(raw.length / size) }, (_, i) => (i + 1) * size);
      expect(decodePieces(raw, cuts), `pieces of ${size}`).toEqual(whole);
    }
    expect(whole.text.split("\n")).toHaveLength(9);
  });
});

describe("encodeText", () => {
  it.each([
    ["LF text stays as it is", "a\n\nb\n", "lf", false, "a\n\nb\n"],
    ["every LF becomes CR LF", "a\n\nb\n", "crlf", false, "a\r\n\r\nb\r\n"],
    ["mark goes in front", "x", "lf", true, "\uFEFFx"],
    ["empty text with a mark", "", "crlf", true, "\uFEFF"],
    ["mark before the first CR LF", "\n", "crlf", true, "\uFEFF\r\n"],
  ] as const)("%s", (_name, text, eol, bom, raw) => {
    expect(encodeText(text, eol, bom)).toBe(raw);
  });

  it.each(["\uFEFF# Title", "\uFEFF# T\r\nline\r\n", "plain\nlines\n", "", "\uFEFF", "a\r\nb", "\uFEFF\uFEFFx\n"])(
    "gives back a consistent file unchanged: %j",
    (raw) => {
      const { text, eol, bom } = decoded(raw);
      expect(encodeText(text, eol, bom)).toBe(raw);
    },
  );

  it("writes mixed line ends back as one kind", () => {
    const withCrlf = decoded("a\r\nb\nc\rd");
    expect(encodeText(withCrlf.text, withCrlf.eol, withCrlf.bom)).toBe("a\r\nb\r\nc\r\nd");
    const withoutCrlf = decoded("a\nb\rc");
    expect(encodeText(withoutCrlf.text, withoutCrlf.eol, withoutCrlf.bom)).toBe("a\nb\nc");
  });
});

describe("encoding labels", () => {
  it.each([
    ["lf", false, "UTF-8", "LF", "UTF-8 · LF"],
    ["crlf", true, "UTF-8 (BOM)", "CRLF", "UTF-8 (BOM) · CRLF"],
    ["crlf", false, "UTF-8", "CRLF", "UTF-8 · CRLF"],
  ] as const)("%s with bom %s", (eol, bom, encoding, lineEnds, summary) => {
    expect(encodingLabel(bom)).toBe(encoding);
    expect(eolLabel(eol)).toBe(lineEnds);
    expect(encodingSummary(eol, bom)).toBe(summary);
  });

  it("treats any foreign line-end value as LF", () => {
    expect(eolLabel("cr" as Eol)).toBe("LF");
  });
});

describe("encodingSections", () => {
  const pairs = [
    ["lf", false],
    ["lf", true],
    ["crlf", false],
    ["crlf", true],
  ] as const;

  it.each(pairs)("for %s, bom %s marks exactly the pair in force", (eol, bom) => {
    const [encoding, lineEnds] = encodingSections(eol, bom);
    expect(encoding.headingKey).toBe("enc.encoding");
    expect(lineEnds.headingKey).toBe("enc.eol");
    expect(encoding.choices.filter((c) => c.active).map((c) => c.bom)).toEqual([bom]);
    expect(lineEnds.choices.filter((c) => c.active).map((c) => c.eol)).toEqual([eol]);
  });

  it.each(pairs)("for %s, bom %s each choice changes one half of the pair", (eol, bom) => {
    const [encoding, lineEnds] = encodingSections(eol, bom);
    expect(encoding.choices.map((c) => [c.labelKey, c.text, c.eol, c.bom])).toEqual([
      [null, "UTF-8", eol, false],
      ["enc.utf8bom", "", eol, true],
    ]);
    expect(lineEnds.choices.map((c) => [c.labelKey, c.eol, c.bom])).toEqual([
      ["enc.lf", "lf", bom],
      ["enc.crlf", "crlf", bom],
    ]);
  });
});

describe("path helpers", () => {
  it.each([
    ["C:\\docs\\a.md", "a.md"],
    ["C:/docs/a.md", "a.md"],
    ["C:\\docs/mixed\\b.md", "b.md"],
    ["/home/user/notes.md", "notes.md"],
    ["C:\\docs\\", "C:\\docs\\"],
    ["/home/user/", "/home/user/"],
    ["plain.md", "plain.md"],
    ["", ""],
  ])("baseName(%j) is %j", (path, name) => {
    expect(baseName(path)).toBe(name);
  });

  it.each([
    ["C:\\docs\\a.md", "C:\\docs"],
    ["/home/user/a.md", "/home/user"],
    ["C:\\docs/sub\\a.md", "C:\\docs/sub"],
    ["C:/docs\\sub/a.md", "C:/docs\\sub"],
    ["a.md", ""],
    ["/a.md", ""],
    ["C:\\docs\\", "C:\\docs"],
  ])("dirName(%j) is %j", (path, dir) => {
    expect(dirName(path)).toBe(dir);
  });

  it.each([
    ["Notes.MD", "Notes"],
    ["notes.md", "notes"],
    ["Long.Markdown", "Long"],
    ["a.md.txt", "a.md.txt"],
    ["archive.mdx", "archive.mdx"],
    ["readme", "readme"],
    ["twice.md.md", "twice.md"],
  ])("stripMarkdownExtension(%j) is %j", (name, stem) => {
    expect(stripMarkdownExtension(name)).toBe(stem);
  });

  it.each([
    ["C:\\docs\\", "C:\\docs\\x\\y.md", true],
    ["C:\\docs\\", "C:\\docs", true],
    ["C:\\docs\\", "C:\\docs2\\y.md", false],
    ["C:\\docs", "C:\\docs/y.md", true],
    ["C:\\docs", "C:/docs/y.md", false],
    ["/home/u/docs", "/home/u/docs/a/b.md", true],
    ["/home/u/docs//", "/home/u/docs", true],
    ["/home/u/docs", "/home/u/docs-old/b.md", false],
    ["/home/u/docs", "/home/u/Docs/b.md", false],
    ["/home/u/docs/a.md", "/home/u/docs", false],
  ])("isSameOrInside(%j, %j) is %s", (parent, path, inside) => {
    expect(isSameOrInside(parent, path)).toBe(inside);
  });

  it.each([
    ["C:\\Docs", "c:\\docs\\img\\a.png", "img/a.png"],
    ["C:\\docs\\sub", "C:\\docs\\img\\a.png", "../img/a.png"],
    ["C:\\docs\\", "C:/docs/a.png", "a.png"],
    ["/home/u/notes", "/home/u/notes/pics/x.png", "pics/x.png"],
    ["/home/u/notes/deep/er", "/home/u/pics/x.png", "../../../pics/x.png"],
    ["C:\\docs", "D:\\img\\a.png", "../../D:/img/a.png"],
    ["C:\\docs", "C:\\docs\\\\img\\a.png", "img/a.png"],
    ["/home/u/notes", "/home/u/notes", "/home/u/notes"],
    ["/home/u/notes/", "/home/u/NOTES", "/home/u/NOTES"],
    ["/home/u/notes/sub", "/home/u/notes", ".."],
  ])("relativePath(%j, %j) is %j", (folder, target, relative) => {
    expect(relativePath(folder, target)).toBe(relative);
  });
});

describe("tab ids and untitled names", () => {
  beforeEach(() => {
    vi.resetModules();
  });

  // Fresh modules give fresh page-wide counters; the language starts as Japanese.
  const freshTabRecords = async () => {
    const i18n = await import("../../ui/i18n");
    i18n.setLocale("ja");
    return { ...(await import("../../ui/workspace/tabRecords")), setLocale: i18n.setLocale };
  };

  it("numbers tab ids from t1 and never reuses one", async () => {
    const { newTabId } = await freshTabRecords();
    expect([newTabId(), newTabId(), newTabId()]).toEqual(["t1", "t2", "t3"]);
  });

  it("names untitled tabs in the language in force when each is made", async () => {
    const { untitledTitle, setLocale } = await freshTabRecords();
    const first = untitledTitle();
    const second = untitledTitle();
    setLocale("en");
    expect([first, second, untitledTitle()]).toEqual(["無題-1", "無題-2", "Untitled-3"]);
  });

  it("restarts untitled names without touching tab ids", async () => {
    const { newTabId, untitledTitle, resetUntitledCounter } = await freshTabRecords();
    newTabId();
    untitledTitle();
    untitledTitle();
    resetUntitledCounter();
    expect(untitledTitle()).toBe("無題-1");
    expect(newTabId()).toBe("t2");
  });
});
