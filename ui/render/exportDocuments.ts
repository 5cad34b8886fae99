// The standalone HTML and Word-readable files made from rendered Markdown.

import { buildExportCss, type DocumentStyleOptions } from "./documentCss";
import { renderMarkdown } from "./renderMarkdown";

/** Escapes a title for the title element; quotes need no escaping there. */
export function escapeTitle(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

function exportPage(
  htmlStart: readonly string[],
  metaLines: readonly string[],
  title: string,
  options: DocumentStyleOptions,
  bodyHtml: string,
): string {
  return [
    "<!doctype html>",
    ...htmlStart,
    "<head>",
    ...metaLines,
    `<title>${escapeTitle(title)}</title>`,
    `<style>${buildExportCss(options)}</style>`,
    "</head>",
    '<body class="markdown-body">',
    bodyHtml,
    "</body>",
    "</html>",
  ].join("\n");
}

const utf8Meta = '<meta charset="utf-8">';

// The document language is fixed, whatever the interface language.
const htmlStart = ['<html lang="ja">'];

const wordHtmlStart = [
  '<html xmlns:o="urn:schemas-microsoft-com:office:office"',
  '      xmlns:w="urn:schemas-microsoft-com:office:word"',
  '      xmlns="http://www.w3.org/TR/REC-html40" lang="ja">',
];

/** The standalone HTML file around an already rendered and sanitised body. */
export function htmlExportPage(renderedHtml: string, title: string, options: DocumentStyleOptions): string {
  const viewport = '<meta name="viewport" content="width=device-width, initial-scale=1">';
  return exportPage(htmlStart, [utf8Meta, viewport], title, options, renderedHtml);
}

/** The Word-readable file around an already rendered and sanitised body. */
export function wordExportPage(renderedHtml: string, title: string, options: DocumentStyleOptions): string {
  return exportPage(wordHtmlStart, [utf8Meta], title, options, wordifyTaskLists(renderedHtml));
}

export async function buildHtmlExport(markdown: string, title: string, options: DocumentStyleOptions): Promise<string> {
  return htmlExportPage(await renderMarkdown(markdown), title, options);
}

export async function buildWordExport(markdown: string, title: string, options: DocumentStyleOptions): Promise<string> {
  return wordExportPage(await renderMarkdown(markdown), title, options);
}

/** Word ignores form inputs: task boxes become ballot-box characters and their items lose the bullet. */
export function wordifyTaskLists(html: string): string {
  return html
    .replace(/<li class="(task-list-item[^"]*)"/g, '<li class="$1" style="list-style:none"')
    .replace(/<input\b[^>]*\bchecked\b[^>]*type="checkbox"[^>]*>/gi, "☑ ")
    .replace(/<input\b[^>]*type="checkbox"[^>]*\bchecked\b[^>]*>/gi, "☑ ")
    .replace(/<input\b[^>]*type="checkbox"[^>]*>/gi, "☐ ");
}
