// Pasted text: telling Markdown from other text, and stripping what chat
// assistants wrap around their answers.

import { htmlToMarkdown } from "./pasteHtml";

const markdownSigns: readonly RegExp[] = [
  /(^|\n)\s{0,3}#{1,6}\s/, // a heading
  /\*\*[^*\n]+\*\*/, // bold
  /(^|\n)\s*[-*+]\s+/, // a bullet item
  /(^|\n)\s*\d+\.\s+/, // a numbered item
  /```/, // a code fence
  /\[[^\]]+\]\([^)]+\)/, // a link
  /(^|\n)>\s+/, // a quote
  /(^|\n)\|.+\|/, // a table row
];

/** Whether the text already reads as Markdown, so its HTML flavour is not wanted. */
export function looksLikeMarkdown(text: string): boolean {
  return markdownSigns.some((sign) => sign.test(text));
}

const wholeMarkdownFence = /^\s*```(?:markdown|md)\s*\n([\s\S]*?)\n```\s*$/i;
const preamble =
  /^\s*(?:承知(?:しました|いたしました)[。、]?\s*)?(?:以下(?:が|に)[^\n]{0,40}?(?:です|示します|作成しました|まとめました)[：:。]?|here(?:'s| is| are)[^\n]{0,40}?:|sure[,!.]?[^\n]{0,40}?:)\s*\n+/i;

/** A chat assistant's answer without its announcement, wrapping fence, citation marks and stray blanks. */
export function cleanAiText(text: string): string {
  let out = text.replace(/\r\n/g, "\n");
  const fenced = out.match(wholeMarkdownFence);
  if (fenced) out = fenced[1];
  out = out
    .replace(preamble, "")
    .replace(/【\d+】/g, "")
    .replace(/\n{3,}/g, "\n\n")
    // Two trailing spaces are a hard line break and stay.
    .replace(/[ \t]+$/gm, (blanks) => (blanks === "  " ? blanks : ""));
  return `${out.trim()}\n`;
}

/** Whether a paste's HTML flavour is to be converted: not when its plain text reads as Markdown. */
export function convertsHtml(html: string, plain: string): boolean {
  return html !== "" && !looksLikeMarkdown(plain);
}

/**
 * The text a paste puts in, given the Markdown its HTML became ("" for none),
 * or null when the paste is left to the editor (plain text going in unchanged).
 */
export function finishedPasteText(converted: string, plain: string, cleanAi: boolean): string | null {
  if (cleanAi) {
    const text = converted || plain;
    return text === "" ? null : cleanAiText(text);
  }
  return converted || null;
}

/** The text a paste puts in from its HTML and plain-text flavours, or null as above. */
export function pastedText(html: string, plain: string, cleanAi: boolean): string | null {
  return finishedPasteText(convertsHtml(html, plain) ? htmlToMarkdown(html) : "", plain, cleanAi);
}
