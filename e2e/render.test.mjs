// The rendered-HTML fragment as the running page makes it: reached through
// the HTML export (whose body is the fragment unchanged) and the print root.

import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { waitFor, withApp, withProfile } from "./harness.mjs";
import { waitForActiveFile } from "./workspace-helpers.mjs";

const PNG_1PX = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

const FIXTURE = [
  "# Rendered",
  "",
  "first line",
  "second line",
  "",
  "- [x] done",
  "- [ ] open",
  "- plain item",
  "",
  "1. item",
  "",
  "   inner paragraph",
  "",
  "```rust",
  'fn main() { let s = "<b>"; }',
  "```",
  "",
  "```HTML",
  "<p>x</p><script>let y = 1;</script>",
  "```",
  "",
  "```nosuchlang",
  "<b>plain</b>",
  "```",
  "",
  '<script>window.__pwned = "script";</script>',
  "",
  `<img src="missing.png" onerror="window.__pwned = 'onerror'">`,
  "",
  `<a href="javascript:window.__pwned='href'">raw link</a> and <a href="https://example.com/" target="_blank" onclick="window.__pwned='click'">kept link</a>`,
  "",
  "[md link](javascript:alert(1))",
  "",
  "<details><summary>More</summary>Hidden text</details>",
  "",
  `![png](data:image/png;base64,${PNG_1PX})`,
  "",
  "![svg](data:image/svg+xml;base64,PHN2Zy8+)",
  "",
];

const lineOf = (text) => String(FIXTURE.indexOf(text) + 1);

/** Starts the program on the fixture, runs `body` with it and tidies up. */
function withFixture(body) {
  return withProfile((profile) => {
    const file = join(profile.files, "fixture.md");
    writeFileSync(file, FIXTURE.join("\n"));
    return withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      return body(app, profile);
    });
  });
}

/** Exports the active document through the toolbar and answers the body of the written file. */
async function exportedFragment(app, profile) {
  const target = join(profile.files, "exported.html");
  profile.scriptDialogs({ save: [target] });
  await app.driver.findElement(By.css('.tb-file[aria-label="HTML"]')).click();
  await waitFor(() => existsSync(target) && statSync(target).size > 0, { message: "the exported file" });
  const written = readFileSync(target, "utf8");
  const start = written.indexOf('<body class="markdown-body">\n');
  const end = written.lastIndexOf("\n</body>\n</html>");
  assert.ok(start >= 0 && end > start, "the file has the body wrapper");
  return written.slice(start + '<body class="markdown-body">\n'.length, end);
}

/** What the engine's own parser makes of a fragment; an inert document, nothing in it runs. */
function parsed(app, html) {
  return app.exec(
    `const doc = new DOMParser().parseFromString(arguments[0], "text/html");
     const body = doc.body;
     const all = [...body.querySelectorAll("*")];
     const text = (el) => el?.textContent ?? null;
     const taskList = body.querySelector("ul.contains-task-list");
     return {
       top: [...body.children].map((e) => [e.tagName.toLowerCase(), e.getAttribute("data-source-line")]),
       markedBelowTop: all.filter((e) => e.hasAttribute("data-source-line") && e.parentElement !== body).length,
       scripts: body.querySelectorAll("script").length,
       handlers: all.flatMap((e) => [...e.attributes].filter((a) => a.name.startsWith("on")).map((a) => a.name)),
       scriptUrls: all.flatMap((e) => [...e.attributes].filter((a) => /^\\s*javascript:/i.test(a.value)).map((a) => a.name)),
       anchors: [...body.querySelectorAll("a")].map((a) => [text(a), a.getAttribute("href"), a.getAttribute("target")]),
       details: [text(body.querySelector("details > summary")), text(body.querySelector("details"))],
       images: [...body.querySelectorAll("img")].map((i) => i.getAttribute("src")),
       paragraphs: [...body.querySelectorAll("p")].map((p) => p.innerHTML),
       tasks: taskList && [...taskList.children].map((li) => ({
         className: li.className,
         label: li.firstElementChild?.tagName.toLowerCase() ?? null,
         input: li.querySelector("label > input") && {
           className: li.querySelector("label > input").className,
           type: li.querySelector("label > input").getAttribute("type"),
           checked: li.querySelector("label > input").hasAttribute("checked"),
         },
         text: li.textContent.trim(),
       })),
       fences: [...body.querySelectorAll("pre")].map((pre) => ({
         preClass: pre.getAttribute("class"),
         codeClass: pre.firstElementChild?.getAttribute("class") ?? null,
         spans: [...pre.querySelectorAll("span")].map((s) => [s.className, s.textContent]),
         text: pre.textContent,
       })),
     };`,
    html,
  );
}

test("the sanitised fragment: no scripts, handlers or script links; kept details, target, PNG data images; marked blocks and task lists", async () => {
  await withFixture(async (app, profile) => {
    const fragment = await exportedFragment(app, profile);
    const seen = await parsed(app, fragment);

    assert.equal(seen.scripts, 0);
    assert.deepEqual(seen.handlers, []);
    assert.deepEqual(seen.scriptUrls, []);
    assert.deepEqual(seen.anchors, [
      ["raw link", null, null],
      ["kept link", "https://example.com/", "_blank"],
    ]);
    assert.ok(
      seen.paragraphs.includes("[md link](javascript:alert(1))"),
      "a Markdown link to a script URL stays literal text",
    );
    assert.deepEqual(seen.details, ["More", "MoreHidden text"]);
    assert.deepEqual(seen.images, ["missing.png", `data:image/png;base64,${PNG_1PX}`]);
    assert.ok(
      seen.paragraphs.includes("![svg](data:image/svg+xml;base64,PHN2Zy8+)"),
      "an SVG data URL is no image target",
    );

    // Top-level blocks from Markdown carry their first line; fences and raw HTML do not.
    assert.deepEqual(seen.top, [
      ["h1", lineOf("# Rendered")],
      ["p", lineOf("first line")],
      ["ul", lineOf("- [x] done")],
      ["ol", lineOf("1. item")],
      ["pre", null],
      ["pre", null],
      ["pre", null],
      ["img", null],
      ["p", lineOf(FIXTURE.find((l) => l.startsWith("<a href")))],
      ["p", lineOf("[md link](javascript:alert(1))")],
      ["details", null],
      ["p", lineOf(`![png](data:image/png;base64,${PNG_1PX})`)],
      ["p", lineOf("![svg](data:image/svg+xml;base64,PHN2Zy8+)")],
    ]);
    assert.equal(seen.markedBelowTop, 0, "the paragraph inside the ordered item carries no mark");
    assert.match(fragment, /<p data-source-line="3">first line<br>\nsecond line<\/p>/);
    assert.match(fragment, /<ul class="contains-task-list" data-source-line="6">/, "the mark follows the class");

    assert.deepEqual(seen.tasks, [
      {
        className: "task-list-item enabled",
        label: "label",
        input: { className: "task-list-item-checkbox", type: "checkbox", checked: true },
        text: "done",
      },
      {
        className: "task-list-item enabled",
        label: "label",
        input: { className: "task-list-item-checkbox", type: "checkbox", checked: false },
        text: "open",
      },
      { className: "", label: null, input: null, text: "plain item" },
    ]);

    const [rust, html, unknown] = seen.fences;
    assert.equal(rust.preClass, "hljs");
    assert.equal(rust.codeClass, null);
    assert.equal(rust.text, 'fn main() { let s = "<b>"; }\n');
    assert.ok(
      rust.spans.some(([cls, text]) => cls === "hljs-keyword" && text === "fn"),
      JSON.stringify(rust.spans),
    );
    assert.ok(
      rust.spans.some(([cls, text]) => cls === "hljs-string" && text === '"<b>"'),
      JSON.stringify(rust.spans),
    );
    // An alias in any case, and the script language the markup embeds, loaded with it.
    assert.ok(
      html.spans.some(([cls, text]) => cls === "hljs-name" && text === "script"),
      JSON.stringify(html.spans),
    );
    assert.ok(
      html.spans.some(([cls, text]) => cls === "hljs-keyword" && text === "let"),
      JSON.stringify(html.spans),
    );
    assert.deepEqual(unknown, { preClass: "hljs", codeClass: null, spans: [], text: "<b>plain</b>\n" });
  });
});

test("the print root holds the same fragment, with its code coloured, and nothing in it runs", async () => {
  await withFixture(async (app, profile) => {
    await app.exec(`window.__printed = [];
      new MutationObserver(() => {
        const root = document.querySelector(".print-root");
        if (root && !window.__printed.includes(root.innerHTML)) window.__printed.push(root.innerHTML);
      }).observe(document.body, { subtree: true, childList: true });`);
    const pdf = join(profile.files, "fixture.pdf");
    profile.scriptDialogs({ print: [pdf] });
    await app.driver.findElement(By.css('.tb-file[aria-label="印刷"]')).click();
    await waitFor(() => existsSync(pdf) && statSync(pdf).size > 0, { message: "the printed file" });
    await waitFor(async () => !(await app.exec(`return !!document.querySelector(".print-root");`)), {
      message: "the print root to go",
    });
    const printed = await app.exec(`return window.__printed;`);
    assert.equal(printed.length, 1, "the print root was drawn once, with one content");
    assert.match(printed[0], /<span class="hljs-keyword">fn<\/span>/, "the language was loaded before printing");
    assert.equal(await app.exec(`return window.__pwned ?? null;`), null, "no script, handler or link ran");

    assert.equal(await exportedFragment(app, profile), printed[0]);
  });
});
