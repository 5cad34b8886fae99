/// <reference types="node" />
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import fullHighlight from "highlight.js";
import { describe, expect, test } from "vitest";
import { languageForName, withEmbeddedLanguages } from "../../ui/render/codeHighlighter";
import { renderUnsanitizedHtml } from "../../ui/render/renderMarkdown";
import { sanitizeRenderedHtml } from "../../ui/render/sanitizeHtml";

// What the complete highlight.js build, with every language registered up
// front, makes of the same code: on-demand loading must not change it.
function fullBuildBlock(code: string, language: string): string {
  const value = fullHighlight.highlight(code, { language, ignoreIllegals: true }).value;
  return `<pre class="hljs"><code>${value}</code></pre>\n`;
}

function fence(info: string, code: string): string {
  return `\`\`\`${info}\n${code}\`\`\`\n`;
}

describe("paragraphs and links", () => {
  test("a single line break inside a paragraph becomes <br>", async () => {
    expect(await renderUnsanitizedHtml("first line\nsecond line")).toBe(
      '<p data-source-line="1">first line<br>\nsecond line</p>\n',
    );
  });

  test("a bare web address alone in a paragraph becomes a link", async () => {
    expect(await renderUnsanitizedHtml("https://example.com/a?b=1")).toBe(
      '<p data-source-line="1"><a href="https://example.com/a?b=1">https://example.com/a?b=1</a></p>\n',
    );
  });

  test("quotes stay straight", async () => {
    expect(await renderUnsanitizedHtml('"quoted" -- (c)')).toBe(
      '<p data-source-line="1">&quot;quoted&quot; -- (c)</p>\n',
    );
  });

  test("tables and strikethrough are part of the dialect", async () => {
    const html = await renderUnsanitizedHtml("| a |\n|---|\n| ~~b~~ |");
    expect(html).toContain("<table");
    expect(html).toContain("<td><s>b</s></td>");
  });
});

describe("fenced code", () => {
  const jsCode = 'const greeting = "hi";\nif (greeting) return 1;\n';

  test("a known language is coloured exactly as highlight.js colours it", async () => {
    const html = await renderUnsanitizedHtml(fence("js", jsCode));
    expect(html).toBe(fullBuildBlock(jsCode, "javascript"));
    expect(html).toContain('<span class="hljs-keyword">const</span>');
    expect(html).toContain('<span class="hljs-string">');
  });

  test.each([
    ["an alias in upper case", "JS", "javascript"],
    ["an alias with extra info words", "ts {1,3} title=x", "typescript"],
    ["a backslash-escaped info string", "c\\+\\+", "cpp"],
    ["an alias claimed by two languages goes to the later one", "ls", "livescript"],
  ])("%s", async (_case, info, language) => {
    const code = "x = 1 # note\n";
    expect(await renderUnsanitizedHtml(fence(info, code))).toBe(fullBuildBlock(code, language));
  });

  test.each([
    ["an unknown language", "no-such-language"],
    ["no info string", ""],
  ])("%s gives the same wrapper with escaped plain text", async (_case, info) => {
    const html = await renderUnsanitizedHtml(fence(info, '<a href="x">&</a>\n'));
    expect(html).toBe('<pre class="hljs"><code>&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;\n</code></pre>\n');
  });

  test("fences carry neither a language class nor a source line, also inside lists", async () => {
    const html = await renderUnsanitizedHtml(
      `intro\n\n${fence("python", "pass\n")}\n- item\n\n  \`\`\`rust\n  fn a() {}\n  \`\`\`\n`,
    );
    expect(html).not.toContain("language-python");
    expect(html).not.toMatch(/<pre[^>]*data-source-line/);
    expect(html).toContain('<span class="hljs-keyword">pass</span>');
    expect(html).toContain('<span class="hljs-keyword">fn</span>');
  });

  // Languages that colour embedded code in other languages: their output
  // depends on those being loaded too; http even detects its body among all.
  test.each([
    ["html", '<!-- c -->\n<script>let a = 1;</script>\n<style>p { color: red }</style>\n<p onclick="go()">t</p>\n'],
    ["markdown", "# Title\n\n<b>bold</b> and `code`\n"],
    ["erb", "<% items.each do |i| %>\n  <li><%= i.name %></li>\n<% end %>\n"],
    ["php-template", "<p><?php echo $a; ?></p>\n"],
    ["http", 'POST /x HTTP/1.1\nContent-Type: application/json\n\n{"a": [1, true, "s"]}\n'],
  ])("%s with embedded code matches the full build", async (language, code) => {
    expect(await renderUnsanitizedHtml(fence(language, code))).toBe(fullBuildBlock(code, language));
  });

  test("documents rendered at the same time each get their languages", async () => {
    const [go, sql] = await Promise.all([
      renderUnsanitizedHtml(fence("go", "package main\n")),
      renderUnsanitizedHtml(fence("sql", "SELECT 1;\n")),
    ]);
    expect(go).toBe(fullBuildBlock("package main\n", "go"));
    expect(sql).toBe(fullBuildBlock("SELECT 1;\n", "sql"));
  });
});

describe("code language table", () => {
  test("matches the installed highlight.js", () => {
    const generated = execFileSync(process.execPath, ["ui/render/generateLanguageTable.mjs", "--print"], {
      encoding: "utf8",
    });
    expect(readFileSync("ui/render/highlightLanguageTable.ts", "utf8")).toBe(generated);
  });

  test("every name and alias of the full build finds the language the full build finds", () => {
    for (const name of fullHighlight.listLanguages()) {
      const language = fullHighlight.getLanguage(name)!;
      for (const key of [name, ...(language.aliases ?? [])]) {
        expect(fullHighlight.getLanguage(languageForName(key.toUpperCase())!), key).toBe(
          fullHighlight.getLanguage(key),
        );
      }
    }
    expect(languageForName("no-such-language")).toBeUndefined();
  });

  test("embedded languages are followed transitively; one that detects among all needs all", () => {
    expect([...withEmbeddedLanguages(["tap"])].sort()).toEqual(["ruby", "tap", "yaml"]);
    expect(withEmbeddedLanguages(["perl"])).toEqual(
      new Set(["perl", "mojolicious", "xml", "css", "javascript", "handlebars", "graphql"]),
    );
    expect(withEmbeddedLanguages(["http"]).size).toBe(fullHighlight.listLanguages().length);
  });
});

describe("front matter", () => {
  // markdown-it sets a block after a hidden token on a line of its own.
  test.each([
    ["a closed block is left out", "---\ntitle: x\ntags: [a]\n---\nbody", '\n<p data-source-line="5">body</p>\n'],
    ["the closing line may be longer", "----\na: 1\n-----\n\nbody", '\n<p data-source-line="5">body</p>\n'],
    ["a closing line shorter than the opening one does not close", "----\na: 1\n---\nbody", ""],
    ["an unclosed block takes the whole document", "---\ntitle: x\n\n# Heading\n", ""],
  ])("%s", async (_case, text, expected) => {
    expect(await renderUnsanitizedHtml(text)).toBe(expected);
  });

  test.each([
    [
      "a rule",
      "text\n\n---\n\nmore",
      '<p data-source-line="1">text</p>\n<hr data-source-line="3">\n<p data-source-line="5">more</p>\n',
    ],
    ["a heading underline", "Title\n---\n", '<h2 data-source-line="1">Title</h2>\n'],
    ["after a leading blank line, a rule", "\n---\n", '<hr data-source-line="2">\n'],
  ])("three hyphens not on the first line are %s", async (_case, text, expected) => {
    expect(await renderUnsanitizedHtml(text)).toBe(expected);
  });
});

describe("task lists", () => {
  test("done and open items become enabled checkboxes inside labels; other items stay plain", async () => {
    const html = await renderUnsanitizedHtml("- [x] done\n- [ ] open\n- [X] upper\n- plain\n- [x]nospace\n- [ ]");
    const items = html.split("\n").filter((line) => line.startsWith("<li"));
    expect(html.startsWith('<ul class="contains-task-list" data-source-line="1">')).toBe(true);
    expect(items).toEqual([
      '<li class="task-list-item enabled"><label><input class="task-list-item-checkbox" checked=""type="checkbox"> done</label></li>',
      '<li class="task-list-item enabled"><label><input class="task-list-item-checkbox"type="checkbox"> open</label></li>',
      '<li class="task-list-item enabled"><label><input class="task-list-item-checkbox" checked=""type="checkbox"> upper</label></li>',
      "<li>plain</li>",
      "<li>[x]nospace</li>",
      "<li>[ ]</li>",
    ]);
  });

  test("a nested task list marks the nested list and leaves the outer one alone", async () => {
    const html = await renderUnsanitizedHtml("- outer\n  - [ ] inner");
    expect(html.startsWith('<ul data-source-line="1">')).toBe(true);
    expect(html).toContain('<ul class="contains-task-list">');
  });
});

describe("source-line marks", () => {
  test("every top-level block opened by a tag carries its first line; nested blocks carry none", async () => {
    const text = [
      "# Heading", //                1
      "",
      "A paragraph", //              3
      "",
      "- item", //                   5
      "",
      "  nested paragraph",
      "",
      "> quoted", //                 9
      "",
      "3. third", //                 11
      "",
      "| a |", //                    13
      "|---|",
      "| 1 |",
      "",
      "***", //                      17
      "",
      "    indented code", //        19
      "",
      "<div>raw</div>", //           21
      "",
      fence("js", "x\n"), //         23
    ].join("\n");
    const marked = [...(await renderUnsanitizedHtml(text)).matchAll(/<(\w+)([^>]*) data-source-line="(\d+)"/g)].map(
      ([, tag, otherAttributes, line]) => `${tag}${otherAttributes}@${line}`,
    );
    expect(marked).toEqual(["h1@1", "p@3", "ul@5", "blockquote@9", 'ol start="3"@11', "table@13", "hr@17", "pre@19"]);
  });

  test("an indented code block is a classless pre with the escaped text", async () => {
    expect(await renderUnsanitizedHtml("    a < b")).toBe('<pre data-source-line="1"><code>a &lt; b\n</code></pre>\n');
  });
});

describe("embedded data URLs", () => {
  test.each(["gif", "png", "jpeg", "webp"])("a %s data URL is an image", async (type) => {
    const source = `data:image/${type};base64,R0lGODlhAQABAAAAACw=`;
    expect(await renderUnsanitizedHtml(`![pic](${source})`)).toBe(
      `<p data-source-line="1"><img src="${source}" alt="pic"></p>\n`,
    );
  });

  test.each(["svg+xml", "bmp"])("a %s data URL stays literal text", async (type) => {
    const text = `![pic](data:image/${type};base64,PHN2Zz4=)`;
    expect(await renderUnsanitizedHtml(text)).toBe(`<p data-source-line="1">${text}</p>\n`);
  });

  test("a data URL is refused as a link target too, unless it is one of the image types", async () => {
    expect(await renderUnsanitizedHtml("[x](data:text/html;base64,PHA+)")).toBe(
      '<p data-source-line="1">[x](data:text/html;base64,PHA+)</p>\n',
    );
    expect(await renderUnsanitizedHtml("[x](data:image/png;base64,AA==)")).toContain(
      '<a href="data:image/png;base64,AA==">x</a>',
    );
  });
});

describe("rendering never fails", () => {
  test.each([
    ["an empty document", ""],
    ["deeply nested quotes", ">".repeat(500) + " deep"],
    ["control characters", "a\u0000b\u0007c\r\nd"],
    ["an unterminated fence with a known language", "```js\nlet a = `"],
    ["grammar-breaking code", fence("regex", "(((((\n")],
  ])("%s", async (_case, text) => {
    await expect(renderUnsanitizedHtml(text)).resolves.toEqual(expect.any(String));
  });
});

describe("sanitising", () => {
  test("refuses to hand back unsanitised HTML where no DOM exists", () => {
    expect(typeof document).toBe("undefined");
    expect(() => sanitizeRenderedHtml("<script>alert(1)</script>")).toThrow();
  });
});
