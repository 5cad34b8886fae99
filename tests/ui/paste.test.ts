import { describe, expect, it } from "vitest";
import { htmlToMarkdown } from "../../ui/editor/pasteHtml";
import { firstImagePath, imageExtForMime, imageFromDataUrl } from "../../ui/editor/pasteImage";
import { imagePlan, storePastedImage, type ImageStoreServices } from "../../ui/editor/pasteImageStore";
import { cleanAiText, looksLikeMarkdown, pastedText } from "../../ui/editor/pasteText";

describe("cleanAiText", () => {
  it.each([
    ["a Japanese announcement", "以下が要約です：\n- a", "- a\n"],
    ["an acknowledgement before it", "承知しました。以下に手順を示します:\n\n1. x", "1. x\n"],
    ["an English announcement", "Here's the summary you asked for:\n\n# T", "# T\n"],
    ["a reply starting with sure", "Sure! Here it is:\nbody", "body\n"],
    ["a preamble only at the very start", "body\nHere is more:\nx", "body\nHere is more:\nx\n"],
    ["a fence labelled markdown around everything", "```markdown\n# T\n\ntext\n```", "# T\n\ntext\n"],
    ["a fence labelled md, any case, CR LF", "```MD\r\n- a\r\n```\r\n", "- a\n"],
    ["a fence that is not the whole text", "intro\n```md\nx\n```", "intro\n```md\nx\n```\n"],
    ["citation marks", "x【3】 and y【12】.", "x and y.\n"],
    ["two trailing spaces kept, one or a tab removed", "a  \nb \nc\t\nd   ", "a  \nb\nc\nd\n"],
    ["three or more line breaks become two", "a\n\n\n\nb\n\n\nc", "a\n\nb\n\nc\n"],
    ["surrounding blank lines trimmed", "\n\n  text  \n\n", "text\n"],
  ])("%s", (_case, input, output) => {
    expect(cleanAiText(input)).toBe(output);
  });
});

describe("looksLikeMarkdown", () => {
  it.each([
    ["## Title", true],
    ["text\n   # heading", true],
    ["    # four spaces is code", false],
    ["#hashtag", false],
    ["some **bold** text", true],
    ["**\nnot bold**", false],
    ["- item", true],
    ["a\n* item", true],
    ["3. third", true],
    ["3.14 is pi", false],
    ["```js", true],
    ["see [the site](https://x.y)", true],
    ["> quoted", true],
    ["| a | b |", true],
    ["plain words, nothing else", false],
    ["", false],
  ])("%j → %s", (text, expected) => {
    expect(looksLikeMarkdown(text)).toBe(expected);
  });
});

describe("htmlToMarkdown", () => {
  it.each([
    [
      "a bold word and a link",
      `<p>A <b>bold</b> word and <a href="https://example.com/x">a link</a>.</p>`,
      "A **bold** word and [a link](https://example.com/x).",
    ],
    [
      "the engine's converted spaces as ordinary ones",
      `<p>A<span class="Apple-converted-space">\u00a0</span><b>bold</b><span class="Apple-converted-space">&nbsp;&nbsp;</span>word&nbsp;kept</p>`,
      "A **bold** word\u00a0kept",
    ],
    ["headings, emphasis and rules", "<h2>Title</h2><p><em>soft</em></p><hr>", "## Title\n\n*soft*\n\n---"],
    ["bullets", "<ul><li>one</li><li>two</li></ul>", "-   one\n-   two"],
    [
      "a PRE/CODE with lang-css",
      `<pre><code class="lang-css">a { color: red; }\n</code></pre>`,
      "```css\na { color: red; }\n```",
    ],
    [
      "a PRE/CODE with language-js among other classes",
      `<pre><code class="hljs language-js">x()</code></pre>`,
      "```js\nx()\n```",
    ],
    ["a PRE/CODE without a language", "<pre><code>plain\n\n</code></pre>", "```\nplain\n\n```"],
    ["code holding a fence gets a longer one", "<pre><code>```\nx\n```</code></pre>", "````\n```\nx\n```\n````"],
    [
      "a table with a heading row",
      "<table><thead><tr><th>a</th><th>b</th></tr></thead><tbody><tr><td>1</td><td>2</td></tr></tbody></table>",
      "| a | b |\n| --- | --- |\n| 1 | 2 |",
    ],
    [
      "a table without one, as spreadsheets copy it",
      "<table><tr><td>a</td><td>b|c</td></tr><tr><td>1</td><td>2<br>3</td></tr></table>",
      "| a | b\\|c |\n| --- | --- |\n| 1 | 2 3 |",
    ],
    [
      "a task list",
      `<ul><li><input type="checkbox" checked>done</li><li><input type="checkbox">open</li></ul>`,
      "-   [x] done\n-   [ ] open",
    ],
    ["strike-through, as the grammar reads it", "<p><del>gone</del> and <s>old</s></p>", "~~gone~~ and ~~old~~"],
    ["markup that converts to nothing", "<p> </p><span></span>", ""],
  ])("%s", (_case, html, markdown) => {
    expect(htmlToMarkdown(html)).toBe(markdown);
  });

  it("never leaves a table as HTML markup", () => {
    const out = htmlToMarkdown("<table><tbody><tr><td>x</td></tr><tr><td>y</td></tr></tbody></table>");
    expect(out).not.toMatch(/<\/?t[a-z]+/);
  });
});

describe("pastedText", () => {
  const html = "<p>A <b>bold</b> word</p>";
  it.each([
    ["HTML becomes Markdown", html, "A bold word", false, "A **bold** word"],
    ["Markdown-looking plain text wins over its HTML", "<h2>Title</h2>", "## Title", false, null],
    ["plain text alone is left to the editor", "", "here is:\nx", false, null],
    ["HTML that converts to nothing is left to the editor", "<p></p>", "x", false, null],
    ["clean-up applies to the converted text", `<p>Here is the list:</p><ul><li>a</li></ul>`, "", true, "-   a\n"],
    ["clean-up applies to plain text", "", "以下が要約です：\n- a", true, "- a\n"],
    ["clean-up falls back to the plain text", "<p></p>", "x【1】", true, "x\n"],
    ["clean-up of nothing is nothing", "", "", true, null],
  ])("%s", (_case, h, plain, clean, expected) => {
    expect(pastedText(h, plain, clean)).toBe(expected);
  });
});

describe("images", () => {
  it.each([
    ["image/png", "png"],
    ["image/jpeg", "jpg"],
    ["image/gif", "gif"],
    ["image/webp", "webp"],
    ["image/svg+xml", "svg"],
    ["image/bmp", "bmp"],
    ["image/x-icon", "x-icon"],
    ["image/avif", "avif"],
    ["image/", "png"],
    ["", "png"],
  ])("imageExtForMime(%j) = %s", (mime, ext) => {
    expect(imageExtForMime(mime)).toBe(ext);
  });

  it("splits a data URL at its first semicolon and comma", () => {
    expect(imageFromDataUrl("data:image/png;base64,iVBO=")).toEqual({ mime: "image/png", base64: "iVBO=" });
    expect(imageFromDataUrl("data:application/octet-stream;base64,AA,B")).toEqual({
      mime: "application/octet-stream",
      base64: "AA,B",
    });
  });

  it.each([
    ["file:///home/u/Pictures/shot%201.PNG", "/home/u/Pictures/shot 1.PNG"],
    ["# a comment\r\nfile:///a/notes.md\r\nfile://localhost/a/b.jpeg\r\n", "/a/b.jpeg"],
    ["https://example.com/x.png", null],
    ["file://otherhost/x.png", null],
    ["file:///a/%E0%A4%A.png", null],
    ["", null],
  ])("firstImagePath(%j) = %j", (list, path) => {
    expect(firstImagePath(list)).toBe(path);
  });
});

describe("where a pasted image goes", () => {
  it.each([
    ["embed mode", "embed", "subfolder", "/notes/note.md", { kind: "embed" }],
    ["an unsaved document", "file", "subfolder", null, { kind: "embed" }],
    [
      "a subfolder named after the document",
      "file",
      "subfolder",
      "/notes/note.md",
      { kind: "file", dir: "/notes/note", stem: "img", prefix: "note/" },
    ],
    [
      "a Windows path",
      "file",
      "subfolder",
      "C:\\notes\\Note.MD",
      { kind: "file", dir: "C:\\notes/Note", stem: "img", prefix: "Note/" },
    ],
    [
      "the same folder",
      "file",
      "sameFolder",
      "/notes/note.markdown",
      { kind: "file", dir: "/notes", stem: "note", prefix: "" },
    ],
    ["a foreign mode saves files", "other", "elsewhere", "/n/a.md", { kind: "file", dir: "/n", stem: "a", prefix: "" }],
  ])("%s", (_case, mode, placement, path, plan) => {
    expect(imagePlan(mode, placement, path)).toEqual(plan);
  });

  const png = { mime: "image/png", base64: "iVBORw0KGgo=" };

  function services(answer: (dir: string, stem: string, ext: string) => Promise<string>) {
    const calls: unknown[][] = [];
    const errors: string[] = [];
    const s: ImageStoreServices = {
      saveImageFile: (...args) => {
        calls.push(args);
        return answer(args[0], args[1], args[2]);
      },
      showError: async (text) => errors.push(text),
    };
    return { s, calls, errors };
  }

  it("embeds the whole data URL without saving", async () => {
    const { s, calls } = services(async () => "never");
    expect(await storePastedImage(png, { kind: "embed" }, s)).toBe("![](data:image/png;base64,iVBORw0KGgo=)");
    expect(calls).toEqual([]);
  });

  it("saves with the extension of the type and links the returned name unchanged", async () => {
    const { s, calls } = services(async (_dir, stem, ext) => `${stem}-2.${ext}`);
    const plan = imagePlan("file", "subfolder", "/my notes/note.md");
    expect(await storePastedImage({ mime: "image/x-icon", base64: "AA==" }, plan, s)).toBe("![](note/img-2.x-icon)");
    expect(calls).toEqual([["/my notes/note", "img", "x-icon", "AA=="]]);
  });

  it("shows the host's text and answers nothing when saving fails", async () => {
    const { s, errors } = services(() => Promise.reject("Permission denied (os error 13)"));
    expect(await storePastedImage(png, imagePlan("file", "sameFolder", "/ro/a.md"), s)).toBeNull();
    expect(errors).toEqual(["Permission denied (os error 13)"]);
  });
});
