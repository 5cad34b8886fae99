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
    .filter((line) => line != "");
  if (lines.length < 2) return null;
  return {
    header: splitCells(lines[0]),
    aligns: splitCells(lines[1]).map(alignOf),
    rows: lines.slice(2).map(splitCells),
  };
}

const delimiters: Record<Align, string> = { center: ":--:", right: "---:", left: ":---", "": "---" };

/// Writes a table back as Markdown, one "| … |" line per row with as many
/// cells as the header has, and normalised delimiter markers.
export function serialiseTable(table: ParsedTable): string {
  const width = table.header.length;
  const line = (cells: readonly string[]) =>
    "| " + Array.from({ length: width }, (_, i) => (cells[i] ?? "").trim()).join(" | ") + " |";
  const delimiter =
    "| " + Array.from({ length: width }, (_, i) => delimiters[table.aligns[i] ?? ""]).join(" | ") + " |";
  return [line(table.header), delimiter, ...table.rows.map(line)].join("\n");
}

/// The table without column `index`; null when it is the last column.
export function withoutColumn(table: ParsedTable, index: number): ParsedTable | null {
  if (table.header.length <= 1) return null;
  const drop = <T>(cells: readonly T[]) => cells.filter((_, i) => i != index);
  return { header: drop(table.header), aligns: drop(table.aligns), rows: table.rows.map(drop) };
}

/// The table without body row `index`; null when there is no such row.
export function withoutRow(table: ParsedTable, index: number): ParsedTable | null {
  if (index < 0 || index >= table.rows.length) return null;
  return { ...table, rows: table.rows.filter((_, i) => i != index) };
}

// Quote marks, with the blanks before them, that open a line.
const quotePrefix = /^(?:[ \t]*>)+/;

/// What stands before a table's first cell: the indentation of a list item
/// and the marks of the quotes around it. A rewritten table keeps it.
export function tablePrefix(raw: string): string {
  return /^(?:[ \t]*>)*[ \t]*/.exec(raw)![0];
}

/// A table's source lines without the quote marks that open them, which
/// belong to the quote and not to the first cell.
function tableBody(raw: string): string {
  return raw
    .split("\n")
    .map((line) => line.replace(quotePrefix, ""))
    .join("\n");
}

/// The table drawn for a widget's source lines, or null.
export const parseTableSource = (raw: string): ParsedTable | null => parseTable(tableBody(raw));

/// The source that replaces `raw` after `edit`, or null when the edit is
/// refused or `raw` is no table.
export function rewrittenTable(raw: string, edit: (table: ParsedTable) => ParsedTable | null): string | null {
  const parsed = parseTableSource(raw);
  const edited = parsed && edit(parsed);
  if (!edited) return null;
  const prefix = tablePrefix(raw);
  return serialiseTable(edited)
    .split("\n")
    .map((line) => prefix + line)
    .join("\n");
}

const htmlEscapes: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };
const safeTarget = /^(https?:|mailto:)/i;

/// A cell's inline Markdown as HTML for display. The text is escaped before
/// any markup is added, and links lead only to web and mail addresses.
export function renderCellMarkdown(text: string): string {
  return text
    .replace(/[&<>"]/g, (ch) => htmlEscapes[ch])
    .replace(/`([^`]+)`/g, "<code>$1</code>")
    .replace(/\*\*([^*]+)\*\*/g, "<strong>$1</strong>")
    .replace(/~~([^~]+)~~/g, "<s>$1</s>")
    .replace(/\*([^*]+)\*/g, "<em>$1</em>")
    .replace(
      /\[([^\]]+)\]\(([^)\s]+)\)/g,
      (_, label: string, target: string) =>
        `<a href="${safeTarget.test(target) ? target : "#"}" target="_blank" rel="noopener">${label}</a>`,
    )
    .replace(/&lt;br\s*\/?&gt;/gi, "<br>");
}
