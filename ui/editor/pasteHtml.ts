// Rich text from the clipboard as Markdown: one converter, configured once,
// with the GitHub-flavoured rules and a few of the program's own.

import TurndownService from "turndown";
import { gfm } from "turndown-plugin-gfm";

const codeLanguage = /(?:language|lang)-(\w+)/;

// A fence longer than any run of backticks inside the code, so that code
// which itself holds a fence stays one block.
function fenceFor(code: string): string {
  const longest = Math.max(0, ...Array.from(code.matchAll(/`+/g), (run) => run[0].length));
  return "`".repeat(Math.max(3, longest + 1));
}

const fencedCodeLang: TurndownService.Rule = {
  filter: (node) => node.nodeName === "PRE" && node.firstChild?.nodeName === "CODE",
  replacement: (_content, node) => {
    const code = node.firstChild as HTMLElement;
    const language = (code.getAttribute("class") ?? "").match(codeLanguage)?.[1] ?? "";
    const text = (code.textContent ?? "").replace(/\n$/, "");
    const fence = fenceFor(text);
    return `\n\n${fence}${language}\n${text}\n${fence}\n\n`;
  },
};

// The grammar and the renderer read one tilde as subscript: strike-through
// needs two.
const strikethrough: TurndownService.Rule = {
  filter: (node) => node.nodeName === "DEL" || node.nodeName === "S" || node.nodeName === "STRIKE",
  replacement: (content) => `~~${content}~~`,
};

// A cell is one line of a table row, and a bar inside it would end the cell.
const tableCell: TurndownService.Rule = {
  filter: ["th", "td"],
  replacement: (content, node) => {
    const first = node.parentNode?.firstChild === node;
    const text = content
      .replace(/\s*\n+\s*/g, " ")
      .replace(/\|/g, "\\|")
      .trim();
    return `${first ? "| " : " "}${text} |`;
  },
};

function isHeadingRow(row: HTMLTableRowElement): boolean {
  const parent = row.parentNode;
  if (parent?.nodeName === "THEAD") return true;
  return Array.from(row.childNodes).every((cell) => cell.nodeName === "TH");
}

// Tables copied from spreadsheets and many pages have no heading row. Markdown
// tables need one, so the first row becomes it rather than the table staying
// HTML markup in the text.
const headlessTable: TurndownService.Rule = {
  filter: (node) => {
    if (node.nodeName !== "TABLE") return false;
    const first = (node as HTMLTableElement).rows[0];
    return first !== undefined && !isHeadingRow(first);
  },
  replacement: (content, node) => {
    const first = (node as HTMLTableElement).rows[0];
    const columns = Array.from(first.childNodes).filter(
      (cell) => cell.nodeName === "TD" || cell.nodeName === "TH",
    ).length;
    const lines = content.split("\n").filter((line) => line.trim() !== "");
    const separator = `|${" --- |".repeat(Math.max(1, columns))}`;
    return `\n\n${[lines[0], separator, ...lines.slice(1)].join("\n")}\n\n`;
  },
};

function createConverter(): TurndownService {
  const service = new TurndownService({
    headingStyle: "atx",
    hr: "---",
    bulletListMarker: "-",
    codeBlockStyle: "fenced",
    emDelimiter: "*",
    strongDelimiter: "**",
    linkStyle: "inlined",
  });
  service.use(gfm);
  // Rules added later are consulted first.
  service.addRule("tableCell", tableCell);
  service.addRule("headlessTable", headlessTable);
  service.addRule("strikethrough", strikethrough);
  service.addRule("fencedCodeLang", fencedCodeLang);
  return service;
}

let converter: TurndownService | undefined;

// The engine's copy writes a space beside a tag as a no-break space in a
// span of this class; in the text it is an ordinary space.
const convertedSpace = /<span class="?Apple-converted-space"?>((?:&nbsp;|\u00a0| )*)<\/span>/g;

/**
 * The Markdown for a piece of clipboard HTML, trimmed. The page's own parser
 * reads the HTML unless `parse` is given (a worker has none).
 */
export function htmlToMarkdown(html: string, parse?: (html: string) => HTMLElement): string {
  converter ??= createConverter();
  const spaced = html.replace(convertedSpace, (_span, spaces: string) => spaces.replace(/&nbsp;|\u00a0/g, " "));
  return converter.turndown(parse ? parse(spaced) : spaced).trim();
}
