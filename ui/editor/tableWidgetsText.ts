import { readDestination } from "./markdownLinks";

/// A table as read from its Markdown source.
export interface ParsedTable {
  readonly header: readonly string[];
  readonly aligns: readonly Align[];
  readonly rows: readonly (readonly string[])[];
}

export type Align = "left" | "center" | "right" | "";

function splitCells(line: string): string[] {
  let body = line.trim();
  if (body.startsWith("|")) body = body.slice(1);
  if (body.endsWith("|")) body = body.slice(0, -1);
  // An escaped pipe belongs to its cell.
  return body.split(/(?<!\\)\|/).map((cell) => cell.trim());
}

function alignOf(cell: string): Align {
  const left = cell.startsWith(":");
  const right = cell.endsWith(":");
  if (left && right) return "center";
  if (right) return "right";
  return left ? "left" : "";
}

/// Reads a table's source lines; null when there are fewer than two
/// non-empty lines (no header and delimiter).
export function parseTable(raw: string): ParsedTable | null {
  const lines = raw
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "");
  if (lines.length < 2) return null;
  return {
    header: splitCells(lines[0]),
    aligns: splitCells(lines[1]).map(alignOf),
    rows: lines.slice(2).map(splitCells),
  };
}

const delimiters: Record<Align, string> = { center: ":--:", right: "---:", left: ":---", "": "---" };

/// Writes a table back as Markdown, one "| … |" line per row and
/// normalised delimiter markers. Rows have at least as many cells as the
/// header; cells a row has beyond it are written too, so that deleting
/// another row or column never drops text.
export function serialiseTable(table: ParsedTable): string {
  const width = table.header.length;
  const line = (cells: readonly string[]) =>
    "| " + Array.from({ length: Math.max(width, cells.length) }, (_, i) => (cells[i] ?? "").trim()).join(" | ") + " |";
  const delimiter =
    "| " + Array.from({ length: width }, (_, i) => delimiters[table.aligns[i] ?? ""]).join(" | ") + " |";
  return [line(table.header), delimiter, ...table.rows.map(line)].join("\n");
}

/// The table without column `index`; null when it is the last column.
export function withoutColumn(table: ParsedTable, index: number): ParsedTable | null {
  if (table.header.length <= 1) return null;
  const drop = <T>(cells: readonly T[]) => cells.filter((_, i) => i !== index);
  return { header: drop(table.header), aligns: drop(table.aligns), rows: table.rows.map(drop) };
}

/// The table without body row `index`; null when there is no such row.
export function withoutRow(table: ParsedTable, index: number): ParsedTable | null {
  if (index < 0 || index >= table.rows.length) return null;
  return { ...table, rows: table.rows.filter((_, i) => i !== index) };
}

// What opens a table's first line before its first cell: quote marks,
// indentation and the marker of the list item the table starts.
const firstLinePrefix = /^(?:[ \t]*(?:>|[-*+](?=[ \t])|\d{1,9}[.)](?=[ \t])))*[ \t]*/;
// What opens its other lines: quote marks and indentation.
const linePrefix = /^(?:[ \t]*>)*[ \t]*/;

/// A table's source lines split into what stands before the table on each
/// line (list marker, indentation, quote marks), which belongs to the
/// blocks around it, and the table's own text.
export function tableSourceLines(raw: string): { prefixes: string[]; bodies: string[] } {
  const lines = raw.split("\n");
  const prefixes = lines.map((line, i) => (i === 0 ? firstLinePrefix : linePrefix).exec(line)![0]);
  return { prefixes, bodies: lines.map((line, i) => line.slice(prefixes[i].length)) };
}

/// What stands before a table's first cell on its first line.
export const tablePrefix = (raw: string): string => tableSourceLines(raw).prefixes[0];

/// The table drawn for a widget's source lines, or null.
export const parseTableSource = (raw: string): ParsedTable | null =>
  parseTable(tableSourceLines(raw).bodies.join("\n"));

/// The source that replaces `raw` after `edit`, or null when the edit is
/// refused or `raw` is no table. The first line keeps its own prefix and
/// every other line takes the prefix of the line below the header, so a
/// table in a list item or a quote stays there.
export function rewrittenTable(raw: string, edit: (table: ParsedTable) => ParsedTable | null): string | null {
  const parsed = parseTableSource(raw);
  const edited = parsed && edit(parsed);
  if (!edited) return null;
  const { prefixes } = tableSourceLines(raw);
  const rest = prefixes[1] ?? linePrefix.exec(prefixes[0])![0];
  return serialiseTable(edited)
    .split("\n")
    .map((line, i) => (i === 0 ? prefixes[0] : rest) + line)
    .join("\n");
}

/// Where the text of cell `column` starts in a table line without its
/// prefix (past the opening pipe and blanks), clamped to the last cell.
export function cellStart(body: string, column: number): number {
  const lead = /^[ \t]*\|?[ \t]*/.exec(body)![0].length;
  let pos = lead;
  for (let i = 0; i < column; i++) {
    const pipe = nextPipe(body, pos);
    if (pipe < 0) break;
    const next = pipe + 1 + /^[ \t]*/.exec(body.slice(pipe + 1))![0].length;
    if (next >= body.length) break;
    pos = next;
  }
  return pos;
}

function nextPipe(text: string, from: number): number {
  for (let i = from; i < text.length; i++) {
    if (text[i] === "\\") i++;
    else if (text[i] === "|") return i;
  }
  return -1;
}

const htmlEscapes: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };
const safeTarget = /^(https?:|mailto:)/i;

const escapeHtml = (text: string) => text.replace(/[&<>"]/g, (ch) => htmlEscapes[ch]);

// The inline steps after escaping; later ones also apply inside the
// results of earlier ones, so emphasis marks inside a code span still count.
const inlineMarkup = (html: string) =>
  html
    .replace(/`([^`]+)`/g, "<code>$1</code>")
    .replace(/\*\*([^*]+)\*\*/g, "<strong>$1</strong>")
    .replace(/~~([^~]+)~~/g, "<s>$1</s>")
    .replace(/\*([^*]+)\*/g, "<em>$1</em>")
    .replace(/&lt;br\s*\/?&gt;/gi, "<br>");

/// Replaces each link `[label](address)` of `text` by what `link` gives. The
/// address is read by CommonMark's rules (angle brackets, balanced
/// parentheses) and must be followed directly by the closing ")".
function replaceLinks(text: string, link: (label: string, url: string) => string): string {
  const opener = /\[([^\]]+)\]\(/g;
  let out = "";
  let done = 0;
  for (let m; (m = opener.exec(text));) {
    const destination = readDestination(text, opener.lastIndex);
    if (!destination || !destination.url || text[destination.end] !== ")") continue;
    out += text.slice(done, m.index) + link(m[1], destination.url);
    done = opener.lastIndex = destination.end + 1;
  }
  return out + text.slice(done);
}

/// A cell's inline Markdown as HTML for display. The text is escaped before
/// any markup is added, and links lead only to web and mail addresses.
export function renderCellMarkdown(text: string): string {
  // Links are read from the text as written and stand in the rest as
  // numbered marks until the markup around them is done.
  const anchors: string[] = [];
  const marked = replaceLinks(text.replace(/\0/g, ""), (label, url) => {
    const href = safeTarget.test(url) ? escapeHtml(url) : "#";
    anchors.push(`<a href="${href}" target="_blank" rel="noopener">${inlineMarkup(escapeHtml(label))}</a>`);
    return `\0${anchors.length - 1}\0`;
  });
  return inlineMarkup(escapeHtml(marked)).replace(/\0(\d+)\0/g, (_, i: string) => anchors[Number(i)]);
}
