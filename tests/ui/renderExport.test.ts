import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { buildDocumentCss, buildExportCss, buildPrintCss, exportStyle } from "../../ui/render/documentCss";
import {
  createPrintController,
  exportBaseName,
  exportDirectory,
  exportHtml,
  exportTargetPath,
  exportWord,
  htmlExportFormat,
  printDelayMs,
  wordExportFormat,
  type ExportHost,
  type ExportServices,
  type ExportSource,
  type SaveDialogRequest,
} from "../../ui/render/exportCommands";
import { escapeTitle, htmlExportPage, wordExportPage, wordifyTaskLists } from "../../ui/render/exportDocuments";
import { renderUnsanitizedHtml } from "../../ui/render/renderMarkdown";

/** Each line of a stylesheet that holds a rule, as [selector, declarations]. */
function cssRules(css: string): [string, string[]][] {
  return [...css.matchAll(/^(.+?) \{ (.*) \}$/gm)].map(([, selector, body]) => [
    selector,
    body
      .split(";")
      .map((declaration) => declaration.trim())
      .filter((declaration) => declaration !== ""),
  ]);
}

function declarationsOf(css: string, selector: string): string[] {
  const found = cssRules(css).find(([candidate]) => candidate === selector);
  if (!found) throw new Error(`no rule for ${selector}`);
  return found[1];
}

describe("document stylesheet", () => {
  test("has the rules in their order, every selector under the scope", () => {
    const css = buildDocumentCss(".doc");
    const selectors = cssRules(css).map(([selector]) => selector);
    const relative = selectors.map((selector) =>
      selector
        .split(", ")
        .map((piece) => {
          expect(piece === ".doc" || piece.startsWith(".doc ")).toBe(true);
          return piece.slice(".doc".length).trim();
        })
        .join(", "),
    );
    expect(relative).toEqual([
      "",
      "> :first-child",
      "> :last-child",
      "h1",
      "h2",
      "h3",
      "h4",
      "h5",
      "h6",
      "p",
      "ul, ol",
      "li > ul, li > ol",
      "li > p:first-child",
      "li > p:last-child",
      "a",
      "blockquote",
      "blockquote > :first-child",
      "blockquote > :last-child",
      "code",
      "pre, pre.hljs",
      "pre code",
      "table",
      "th, td",
      "th",
      "img",
      "hr",
      'input[type="checkbox"]',
      ".hljs-comment, .hljs-quote",
      ".hljs-keyword, .hljs-selector-tag, .hljs-literal, .hljs-type",
      ".hljs-string, .hljs-attr",
      ".hljs-number, .hljs-symbol, .hljs-bullet",
      ".hljs-title, .hljs-section, .hljs-name",
      ".hljs-built_in, .hljs-attribute",
    ]);
  });

  test("a Japanese comment line stands right before the code colours and is the only non-rule line", () => {
    const lines = buildDocumentCss("S").split("\n");
    const nonRules = lines.filter((line) => !/^.+ \{ .* \}$/.test(line));
    expect(nonRules).toHaveLength(1);
    expect(nonRules[0]).toMatch(/^\/\* .*[\u3040-\u30ff\u4e00-\u9fff].* \*\/$/);
    expect(lines[lines.indexOf(nonRules[0]) + 1].startsWith("S .hljs-comment")).toBe(true);
  });

  test.each([
    [1, "1.9em", "1.55", "0.895em 0", true],
    [2, "1.55em", "1.55", "1.097em 0", true],
    [3, "1.3em", "1.5", "1.308em 0", false],
    [4, "1.15em", "1.7", "1.478em 0", false],
    [5, "1.05em", "1.7", "1.619em 0", false],
    [6, "1em", "1.7", "1.7em 0", false],
  ])("heading %i: size %s, line height %s, margin %s", (level, size, lineHeight, margin, underlined) => {
    const declarations = declarationsOf(buildDocumentCss("S"), `S h${level}`);
    expect(declarations).toEqual(
      expect.arrayContaining([
        `font-size: ${size}`,
        `line-height: ${lineHeight}`,
        `margin: ${margin}`,
        "font-weight: 700",
      ]),
    );
    expect(declarations.includes("border-bottom: 1px solid #d0d0d0")).toBe(underlined);
    expect(declarations.includes("padding-bottom: .3em")).toBe(underlined);
    expect(declarations.includes("color: #57606a")).toBe(level === 6);
  });

  test("print and screen differ only in the link colour and long code lines", () => {
    const screen = cssRules(buildDocumentCss("S"));
    const print = cssRules(buildDocumentCss("S", { print: true }));
    const differing = screen.filter((rule, index) => JSON.stringify(rule) !== JSON.stringify(print[index]));
    expect(differing.map(([selector]) => selector)).toEqual(["S a", "S pre, S pre.hljs"]);
    expect(declarationsOf(buildDocumentCss("S"), "S a")).toEqual(["color: #2563eb", "text-decoration: underline"]);
    expect(declarationsOf(buildDocumentCss("S", { print: true }), "S a")).toEqual([
      "color: #1a1a1a",
      "text-decoration: underline",
    ]);
    const codeBlock = ["margin: 1.7em 0", "background: #f6f8fa", "padding: .9em 1em", "border-radius: 6px"];
    expect(declarationsOf(buildDocumentCss("S"), "S pre, S pre.hljs")).toEqual([...codeBlock, "overflow-x: auto"]);
    expect(declarationsOf(buildDocumentCss("S", { print: true }), "S pre, S pre.hljs")).toEqual([
      ...codeBlock,
      "white-space: pre-wrap",
      "word-break: break-word",
    ]);
  });

  test.each([
    ["the given font and size", { fontFamily: "Meiryo, sans-serif", fontSizePx: 18 }, "Meiryo, sans-serif", "18px"],
    ["defaults when nothing is given", {}, exportStyle.bodyFont, "15px"],
    [
      "defaults for a blank font and an unusable size",
      { fontFamily: "  ", fontSizePx: Number.NaN },
      exportStyle.bodyFont,
      "15px",
    ],
  ])("the scope rule uses %s", (_case, options, family, size) => {
    expect(declarationsOf(buildDocumentCss("S", options), "S")).toEqual([
      `font-family: ${family}`,
      `font-size: ${size}`,
      "line-height: 1.7",
      "color: #1a1a1a",
      "background: #ffffff",
    ]);
  });

  test("a font list cannot end the declaration, the rule or the style element", () => {
    const css = buildExportCss({ fontFamily: "Evil; } body { display: none } </style><script>alert(1)</script>" });
    expect(css).not.toMatch(/<\/?(style|script)/i);
    expect(cssRules(css).map(([selector]) => selector)).toEqual(
      cssRules(buildExportCss()).map(([selector]) => selector),
    );
    expect(declarationsOf(css, "body")[0].startsWith("font-family: Evil")).toBe(true);
    expect(declarationsOf(css, "body")).toHaveLength(5);
  });

  test("the print stylesheet is the print variant under .print-root inside a print media block", () => {
    const options = { fontFamily: "Meiryo", fontSizePx: 12 };
    expect(buildPrintCss(options)).toBe(
      `@media print {\n${buildDocumentCss(".print-root", { ...options, print: true })}\n}`,
    );
  });

  test("the export stylesheet is the screen variant under body, then the page width rule", () => {
    const options = { fontFamily: "Meiryo", fontSizePx: 12 };
    expect(buildExportCss(options)).toBe(
      `${buildDocumentCss("body", options)}\nbody { max-width: 800px; margin: 2rem auto; padding: 0 1.5rem; }`,
    );
  });
});

describe("escapeTitle", () => {
  test.each([
    ["a < b & c > d", "a &lt; b &amp; c &gt; d"],
    ["\"quoted\" 'single'", "\"quoted\" 'single'"],
    ["&lt; already", "&amp;lt; already"],
    ["会議メモ", "会議メモ"],
  ])("%s", (title, escaped) => {
    expect(escapeTitle(title)).toBe(escaped);
  });
});

describe("exported files", () => {
  const options = { fontFamily: "Meiryo", fontSizePx: 16 };
  const body = '<p data-source-line="1">text</p>\n';

  test("the standalone HTML file, line by line, with no final line feed", () => {
    expect(htmlExportPage(body, "R&D <draft>", options).split("\n")).toEqual([
      "<!doctype html>",
      '<html lang="ja">',
      "<head>",
      '<meta charset="utf-8">',
      '<meta name="viewport" content="width=device-width, initial-scale=1">',
      "<title>R&amp;D &lt;draft&gt;</title>",
      ...`<style>${buildExportCss(options)}</style>`.split("\n"),
      "</head>",
      '<body class="markdown-body">',
      '<p data-source-line="1">text</p>',
      "",
      "</body>",
      "</html>",
    ]);
  });

  test("the Word file opens with Office namespaces, has no viewport and converts task boxes", async () => {
    const rendered = await renderUnsanitizedHtml("- [x] done\n- [ ] open");
    const lines = wordExportPage(rendered, "notes", options).split("\n");
    expect(lines.slice(0, 6)).toEqual([
      "<!doctype html>",
      '<html xmlns:o="urn:schemas-microsoft-com:office:office"',
      '      xmlns:w="urn:schemas-microsoft-com:office:word"',
      '      xmlns="http://www.w3.org/TR/REC-html40" lang="ja">',
      "<head>",
      '<meta charset="utf-8">',
    ]);
    expect(lines[6]).toBe("<title>notes</title>");
    expect(lines.join("\n")).toContain(`<body class="markdown-body">\n${wordifyTaskLists(rendered)}\n</body>\n</html>`);
    expect(lines.at(-1)).toBe("</html>");
  });
});

describe("wordifyTaskLists", () => {
  test("a done and an open item become bulletless items starting with ballot boxes", async () => {
    const words = wordifyTaskLists(await renderUnsanitizedHtml("- [x] done\n- [ ] open\n- plain"));
    const items = words.split("\n").filter((line) => line.startsWith("<li"));
    expect(items).toEqual([
      '<li class="task-list-item enabled" style="list-style:none"><label>☑  done</label></li>',
      '<li class="task-list-item enabled" style="list-style:none"><label>☐  open</label></li>',
      "<li>plain</li>",
    ]);
  });

  test.each([
    ["the sanitised form of a done box", '<input class="task-list-item-checkbox" checked="" type="checkbox">', "☑ "],
    ["the sanitised form of an open box", '<input class="task-list-item-checkbox" type="checkbox">', "☐ "],
    ["checked after the type", '<input type="checkbox" checked>', "☑ "],
    ["upper case", '<INPUT TYPE="CHECKBOX" CHECKED>', "☑ "],
    ["a text input is left alone", '<input type="text" value="checked">', '<input type="text" value="checked">'],
    ["an ordinary item keeps its bullet", '<li class="item">x</li>', '<li class="item">x</li>'],
    [
      "an item whose class is not first keeps its bullet",
      '<li id="a" class="task-list-item">x</li>',
      '<li id="a" class="task-list-item">x</li>',
    ],
  ])("%s", (_case, html, expected) => {
    expect(wordifyTaskLists(html)).toBe(expected);
  });
});

function hostAnswering(defaultSaveDir?: () => Promise<string>) {
  const calls: string[] = [];
  const host: Pick<ExportHost, "defaultSaveDir" | "writeTextFile"> = {
    defaultSaveDir: async () => {
      calls.push("defaultSaveDir");
      if (!defaultSaveDir) throw new Error("unexpected host call defaultSaveDir");
      return defaultSaveDir();
    },
    writeTextFile: async (path) => {
      calls.push(`writeTextFile ${path}`);
      throw new Error("unexpected host call writeTextFile");
    },
  };
  return { host, calls };
}

describe("exportDirectory", () => {
  const defaultDir = "/home/u/Documents";

  test.each([
    ["the document's folder", "/home/u/notes/a.md", "/home/u/work", "/home/u/notes"],
    ["the open folder for a document without a path", null, "/home/u/work", "/home/u/work"],
    ["the default folder without a path or an open folder", null, null, defaultDir],
    ["the default folder for a path without a separator", "a.md", "/home/u/work", defaultDir],
    ["the default folder for an empty open folder", null, "", defaultDir],
  ])("is %s", async (_case, path, folder, expected) => {
    const { host } = hostAnswering(async () => defaultDir);
    expect(await exportDirectory(path, folder, host)).toBe(expected);
  });

  test("passes on the host's failure", async () => {
    const { host } = hostAnswering(() => Promise.reject(new Error("unknown path")));
    await expect(exportDirectory(null, null, host)).rejects.toThrow("unknown path");
  });
});

describe("exportBaseName", () => {
  const suggested = (text: string) => `${text.replace(/^# /, "")}.md`;

  test.each([
    ["/docs/note.md", "ignored", "note"],
    ["/docs/Notes.MARKDOWN", "ignored", "Notes"],
    ["/docs/data.txt", "ignored", "data.txt"],
    ["/docs/archive.md.bak", "ignored", "archive.md.bak"],
    [null, "# 会議メモ", "会議メモ"],
  ])("%s", (path, text, expected) => {
    expect(exportBaseName(path, text, suggested)).toBe(expected);
  });
});

describe("exportTargetPath", () => {
  test.each([
    [htmlExportFormat, "/d/report", "/d/report.html"],
    [htmlExportFormat, "/d/report.HTM", "/d/report.HTM"],
    [htmlExportFormat, "/d/report.Html", "/d/report.Html"],
    [htmlExportFormat, "/d/report.doc", "/d/report.doc.html"],
    [wordExportFormat, "/d/report", "/d/report.doc"],
    [wordExportFormat, "/d/report.docx", "/d/report.docx"],
    [wordExportFormat, "/d/report.DOC", "/d/report.DOC"],
    [wordExportFormat, "/d/report.html", "/d/report.html.doc"],
  ])("%#: %s", (format, chosen, expected) => {
    expect(exportTargetPath(format, chosen)).toBe(expected);
  });
});

describe("export commands", () => {
  function services(host: Partial<ExportHost>) {
    const dialogs: SaveDialogRequest[] = [];
    const boxes: { message: string; title: string; kind: string }[] = [];
    const all: ExportServices = {
      host: {
        defaultSaveDir: host.defaultSaveDir ?? (async () => "/unused"),
        writeTextFile: host.writeTextFile ?? (async () => null),
        saveDialog:
          host.saveDialog ??
          (async (request) => {
            dialogs.push(request);
            return null;
          }),
        messageBox: async (message, options) => {
          boxes.push({ message, ...options });
          return "Ok";
        },
      },
      translate: (key, values) => (values ? `${key} ${JSON.stringify(values)}` : key),
      suggestedFileName: () => "会議メモ.md",
    };
    return { all, dialogs, boxes };
  }

  const source = (path: string | null, folder: string | null): ExportSource => ({
    text: "# 会議メモ\n\n- [x] a",
    path,
    folder,
    fontFamily: "Meiryo",
    fontSize: 15,
  });

  test.each([
    [
      exportHtml,
      "/home/u/docs/note.html",
      'fs.exportTitle {"name":"HTML"}',
      [{ name: "HTML", extensions: ["html", "htm"] }],
      { add: "html", keep: ["html", "htm"] },
    ],
    [
      exportWord,
      "/home/u/docs/note.doc",
      'fs.exportTitle {"name":"fs.wordDoc"}',
      [{ name: "fs.wordDoc", extensions: ["doc"] }],
      { add: "doc", keep: ["doc", "docx"] },
    ],
  ])(
    "%#: the dialog offers the document's name in its folder; cancelling ends silently",
    async (command, defaultPath, title, filters, ending) => {
      const { host, calls } = hostAnswering();
      const { all, dialogs, boxes } = services(host);
      await command(source("/home/u/docs/note.md", "/home/u/work"), all);
      // The dialog is told the ending, so that it checks the name that is written.
      expect(dialogs).toEqual([{ title, defaultPath, filters, ending }]);
      expect(calls).toEqual([]);
      expect(boxes).toEqual([]);
    },
  );

  test("an untitled document is offered under its suggested name in the open folder", async () => {
    const { all, dialogs } = services({});
    await exportHtml(source(null, "/home/u/work/"), all);
    expect(dialogs[0].defaultPath).toBe("/home/u/work/会議メモ.html");
  });

  test.each([
    [exportHtml, "error.exportHtmlFailed"],
    [exportWord, "error.exportWordFailed"],
  ])("%#: a failure to find a folder shows the host's text in an error box, with no dialog", async (command, title) => {
    const { host } = hostAnswering(() => Promise.reject(new Error("unknown path")));
    const { all, dialogs, boxes } = services(host);
    await command(source(null, null), all);
    expect(dialogs).toEqual([]);
    expect(boxes).toEqual([{ message: "unknown path", title, kind: "error" }]);
  });

  test("a failure after the dialog ends in the error box and writes nothing", async () => {
    // Here the failure is the missing DOM for sanitising; a failed write ends the same way.
    const { host, calls } = hostAnswering();
    const { all, boxes } = services({ ...host, saveDialog: async () => "/tmp/out" });
    await exportWord(source("/home/u/docs/note.md", null), all);
    expect(calls).toEqual([]);
    expect(boxes).toHaveLength(1);
    expect(boxes[0].title).toBe("error.exportWordFailed");
    expect(boxes[0].message).not.toBe("");
  });
});

describe("print controller", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  function recordingView() {
    const events: string[] = [];
    return { events, view: { show: (html: string) => events.push(`show ${html}`), clear: () => events.push("clear") } };
  }

  test("shows the HTML at once, prints after the delay and clears when printing returns", async () => {
    const { events, view } = recordingView();
    let finishPrinting = () => {};
    const printPage = vi.fn(() => new Promise<void>((resolve) => (finishPrinting = resolve)));
    createPrintController(view, printPage).print("<p>a</p>");
    expect(events).toEqual(["show <p>a</p>"]);
    await vi.advanceTimersByTimeAsync(printDelayMs - 1);
    expect(printPage).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(printPage).toHaveBeenCalledTimes(1);
    expect(events).toEqual(["show <p>a</p>"]);
    finishPrinting();
    await vi.advanceTimersByTimeAsync(0);
    expect(events).toEqual(["show <p>a</p>", "clear"]);
  });

  test("a new request within the delay replaces the pending one and waits anew", async () => {
    const { events, view } = recordingView();
    const printPage = vi.fn(async () => {
      events.push("print");
    });
    const controller = createPrintController(view, printPage);
    controller.print("first");
    await vi.advanceTimersByTimeAsync(printDelayMs - 10);
    controller.print("second");
    await vi.advanceTimersByTimeAsync(printDelayMs - 1);
    expect(printPage).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(events).toEqual(["show first", "show second", "print", "clear"]);
  });

  test("the print root goes even when printing fails", async () => {
    const { events, view } = recordingView();
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    createPrintController(view, () => {
      throw new Error("no printer");
    }).print("x");
    await vi.advanceTimersByTimeAsync(printDelayMs);
    expect(events).toEqual(["show x", "clear"]);
    error.mockRestore();
  });

  test("a request made while the dialog is open keeps its root when the earlier print returns", async () => {
    const { events, view } = recordingView();
    const finishers: (() => void)[] = [];
    const printPage = () => new Promise<void>((resolve) => finishers.push(resolve));
    const controller = createPrintController(view, printPage);
    controller.print("first");
    await vi.advanceTimersByTimeAsync(printDelayMs);
    controller.print("second");
    finishers[0]();
    await vi.advanceTimersByTimeAsync(0);
    expect(events).toEqual(["show first", "show second"]);
    await vi.advanceTimersByTimeAsync(printDelayMs);
    finishers[1]();
    await vi.advanceTimersByTimeAsync(0);
    expect(events).toEqual(["show first", "show second", "clear"]);
  });
});
