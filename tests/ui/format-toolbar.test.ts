import { describe, expect, it, vi } from "vitest";
import { createElement } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import type { FormatName } from "../../ui/editor/formatState";
import { FormatToolbar } from "../../ui/editor/FormatToolbar";

// Hoisted above the imports. Texts show as their keys, so the markup names which entry is which.
vi.mock("../../ui/i18n", () => ({
  localeBinding: () => ({ t: (key: string) => key, locale: "ja" }),
}));

function render(formats: FormatName[]): string {
  return renderToStaticMarkup(
    createElement(FormatToolbar, {
      onRun: () => {},
      onFile: () => {},
      activeFormats: new Set(formats),
      right: createElement("span", { id: "right-slot" }),
    }),
  );
}

/// The toolbar's items in order: buttons by their accessible name (the
/// heading trigger by its label key), "|" for a separator, "»" for the right
/// slot; a lit button is followed by "*".
function layout(markup: string): string[] {
  const items: string[] = [];
  const token = /<button[^>]*>|<span class="tb-sep"|<div class="tb-right"|<span class="tb-key">([^<]*)<\/span>/g;
  for (const [tag, key] of markup.matchAll(token)) {
    if (tag.startsWith('<span class="tb-sep"')) items.push("|");
    else if (tag.startsWith('<div class="tb-right"')) items.push("»");
    else if (tag.startsWith("<button")) {
      const name = /aria-label="([^"]*)"/.exec(tag)?.[1] ?? "?";
      items.push(name + (tag.includes('aria-pressed="true"') ? "*" : ""));
    } else if (items[items.length - 1] === "?") items[items.length - 1] = key;
  }
  return items;
}

describe("FormatToolbar", () => {
  it("lays out the buttons, separators and right slot in order", () => {
    expect(layout(render([]))).toEqual([
      "tbl.new",
      "tbl.open",
      "tbl.folder",
      "tbl.save",
      "tbl.saveAs",
      "|",
      "tbl.print",
      "tbl.pdf",
      "tbl.html",
      "tbl.word",
      "|",
      "tbl.heading",
      "tbl.bullet",
      "tbl.ordered",
      "tbl.check",
      "|",
      "tbl.bold",
      "tbl.italic",
      "tbl.strike",
      "tbl.code",
      "|",
      "tbl.quote",
      "tbl.link",
      "tbl.image",
      "|",
      "tbl.table",
      "tbl.hr",
      "tbl.codeblock",
      "»",
    ]);
    expect(render([])).toContain('<div class="tb-right"><span id="right-slot"></span></div>');
  });

  it.each<[FormatName[], string[]]>([
    [
      ["bullet", "check"],
      ["tbl.bullet", "tbl.check"],
    ],
    [
      ["bold", "italic", "strike", "code"],
      ["tbl.bold", "tbl.italic", "tbl.strike", "tbl.code"],
    ],
    [
      ["quote", "link", "image", "ordered"],
      ["tbl.ordered", "tbl.quote", "tbl.link", "tbl.image"],
    ],
    [
      ["table", "codeblock", "h2"],
      ["tbl.table", "tbl.codeblock"],
    ],
  ])("lights the buttons of %j", (formats, lit) => {
    const items = layout(render(formats));
    expect(items.filter((i) => i.endsWith("*")).map((i) => i.slice(0, -1))).toEqual(lit);
  });

  it("marks lit buttons with the active class and the pressed state", () => {
    const markup = render(["bold"]);
    expect(markup).toMatch(
      /<button type="button" class="tb-btn active" title="Ctrl\+B" aria-label="tbl.bold" aria-pressed="true">/,
    );
    expect(markup).toMatch(
      /<button type="button" class="tb-btn" title="Ctrl\+I" aria-label="tbl.italic" aria-pressed="false">/,
    );
    expect(markup).toMatch(/<button type="button" class="tb-btn tb-file" aria-label="tbl.folder">/);
  });

  it("shows each button's shortcut as its tooltip", () => {
    const titles = [...render([]).matchAll(/<button[^>]*>/g)].map(([tag]) => {
      const name = /aria-label="([^"]*)"/.exec(tag)?.[1] ?? "tbl.heading";
      return `${name} ${/title="([^"]*)"/.exec(tag)?.[1] ?? "-"}`;
    });
    expect(titles).toEqual([
      "tbl.new Ctrl+N",
      "tbl.open Ctrl+O",
      "tbl.folder -",
      "tbl.save Ctrl+S",
      "tbl.saveAs Ctrl+Shift+S",
      "tbl.print Ctrl+P",
      "tbl.pdf -",
      "tbl.html -",
      "tbl.word -",
      "tbl.heading Ctrl+1 … Ctrl+6 / Ctrl+0",
      "tbl.bullet Ctrl+Shift+8",
      "tbl.ordered Ctrl+Shift+7",
      "tbl.check Ctrl+Shift+9",
      "tbl.bold Ctrl+B",
      "tbl.italic Ctrl+I",
      "tbl.strike Ctrl+Shift+X",
      "tbl.code Ctrl+E",
      "tbl.quote Ctrl+Shift+.",
      "tbl.link Ctrl+K",
      "tbl.image Ctrl+Shift+P",
      "tbl.table Ctrl+Shift+T",
      "tbl.hr Ctrl+Shift+L",
      "tbl.codeblock Ctrl+Shift+E",
    ]);
  });

  it.each<[FormatName[], string]>([
    [[], "toolbar.body"],
    [["h3"], "H3"],
    [["h6", "bold"], "H6"],
  ])("shows the heading level of %j on the drop-down", (formats, label) => {
    expect(render(formats)).toContain(`<span class="tb-menu-label">${label}</span>`);
  });
});
