// File names proposed for a document, and the ending a Markdown file gets.

import { withEnding, type FileEnding } from "../platform";
import { translate } from "../i18n";

const headingLine = /^#{1,6}\s+(.+)$/;
const forbiddenInNames = /[\\/:*?"<>|#]/g;
/** A Markdown file's name ends in ".md" or ".markdown"; any other gets ".md". */
export const markdownEnding: FileEnding = { add: "md", keep: ["md", "markdown"] };
const nameLimit = 40;

/**
 * A save-as name from the first heading, or else the first line with text;
 * front-matter fences are skipped. Characters that file systems refuse are
 * dropped.
 */
export function suggestedFileName(text: string): string {
  const first = text
    .split("\n")
    .map((line) => line.trim())
    .find((line) => line !== "" && line !== "---");
  const heading = first === undefined ? null : headingLine.exec(first);
  const raw = heading ? heading[1] : (first ?? "");
  const name = cutToLength(raw.replace(forbiddenInNames, "").trim(), nameLimit);
  return `${name || translate("app.untitled")}.md`;
}

// Cut in UTF-16 units, but never between the halves of a surrogate pair: a
// lone half cannot be written into a file name.
function cutToLength(text: string, limit: number): string {
  if (text.length <= limit) return text;
  const cut = text.slice(0, limit);
  const last = cut.charCodeAt(limit - 1);
  return last >= 0xd800 && last <= 0xdbff ? cut.slice(0, -1) : cut;
}

/** The path as chosen when it already ends in ".md" or ".markdown", else with ".md" added. */
export function withMarkdownEnding(path: string): string {
  return withEnding(path, markdownEnding);
}
