import type { EditorState } from "@codemirror/state";
import type { EditorView } from "@codemirror/view";
import type { SyntaxNode } from "@lezer/common";
import { findAncestor, innermostNodeAt } from "./livePreviewSyntax";
import { labelEnd, readDestination } from "./markdownLinks";

/// What an image construct shows: its address, alternative text and,
/// for an HTML tag with a width attribute, that width in pixels.
export interface ImageSource {
  readonly url: string;
  readonly alt: string;
  readonly width: number | null;
}

/// An `<img>` tag read from the start of a text, with the length of the
/// tag itself (a tag opening an HTML block may be followed by more lines).
export interface ImageTag extends ImageSource {
  readonly length: number;
}

const imgTagStart = /^<img\b/i;
// Quoted attribute values may hold ">", so they are skipped as a whole.
const imgTag = /^<img\b(?:[^>"']|"[^"]*"|'[^']*')*>/i;
const widthAttr = /\swidth\s*=\s*"?(\d+)/i;

// What may follow an image's address: a title, then the closing parenthesis.
const imageEnd = /^[ \t]*(?:"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|\((?:[^()\\]|\\.)*\))?[ \t]*\)/;

/// Reads `![alt](url "title")`, the address by CommonMark's rules (angle
/// brackets, balanced parentheses). A construct without an inline address
/// (a reference image) gives an empty one.
export function readMarkdownImage(text: string): ImageSource {
  const none = { url: "", alt: "", width: null };
  if (!text.startsWith("![")) return none;
  const close = labelEnd(text, 1);
  if (close < 0 || text[close + 1] !== "(") return none;
  const start = close + 2 + /^[ \t]*/.exec(text.slice(close + 2))![0].length;
  const destination = readDestination(text, start);
  if (!destination || !imageEnd.test(text.slice(destination.end))) return none;
  return { url: destination.url, alt: text.slice(2, close), width: null };
}

/// The image an image construct's text shows, Markdown or HTML tag.
export function readImage(text: string): ImageSource {
  return startsWithImageTag(text) ? (readImageTag(text) ?? { url: "", alt: "", width: null }) : readMarkdownImage(text);
}

export function startsWithImageTag(text: string): boolean {
  return imgTagStart.test(text);
}

// A double quote in a value is written as "&quot;" (see `imageTagMarkup`)
// and read back as itself, so that a resize keeps the text it was given.
function quotedAttr(tag: string, name: string): string | null {
  const double = new RegExp(`\\s${name}\\s*=\\s*"([^"]*)"`, "i").exec(tag);
  const single = double ? null : new RegExp(`\\s${name}\\s*=\\s*'([^']*)'`, "i").exec(tag);
  const value = double ?? single;
  return value ? value[1].replace(/&quot;/g, '"') : null;
}

/// Reads the `<img>` tag at the start of `text`; null when there is no
/// complete tag or it has no non-empty source.
export function readImageTag(text: string): ImageTag | null {
  const m = imgTag.exec(text);
  if (!m) return null;
  const tag = m[0];
  const url = quotedAttr(tag, "src");
  if (!url) return null;
  const width = widthAttr.exec(tag);
  return {
    url,
    alt: quotedAttr(tag, "alt") ?? "",
    width: width ? Number(width[1]) : null,
    length: tag.length,
  };
}

const escapeQuotes = (value: string) => value.replace(/"/g, "&quot;");

/// The HTML tag a resized image is written back as.
export function imageTagMarkup(url: string, alt: string, width: number): string {
  const altPart = alt ? ` alt="${escapeQuotes(alt)}"` : "";
  return `<img src="${escapeQuotes(url)}"${altPart} width="${width}">`;
}

/// A dragged width, rounded and kept between 24 px and the content width
/// less 4 px (but never below 48 px, so a narrow editor still allows a
/// usable range).
export function clampImageWidth(width: number, contentWidth: number): number {
  return Math.max(24, Math.min(Math.max(48, contentWidth - 4), Math.round(width)));
}

function imageRange(state: EditorState, node: SyntaxNode): { from: number; to: number } | null {
  if (node.name === "Image") return { from: node.from, to: node.to };
  if (node.name !== "HTMLTag" && node.name !== "HTMLBlock") return null;
  if (!startsWithImageTag(state.sliceDoc(node.from, node.from + 6))) return null;
  // Only the tag itself: an HTML block may carry further text lines that a
  // rewrite of the image must not swallow.
  const tag = readImageTag(state.sliceDoc(node.from, node.to));
  return tag ? { from: node.from, to: node.from + tag.length } : null;
}

/// The source range of the image construct at `pos` (tried at pos, pos - 1
/// and pos + 1), or null.
export function findImageNode(view: Pick<EditorView, "state">, pos: number): { from: number; to: number } | null {
  const { state } = view;
  for (const candidate of [pos, pos - 1, pos + 1]) {
    if (candidate < 0 || candidate > state.doc.length) continue;
    const node = findAncestor(innermostNodeAt(state, candidate, 1), (n) => imageRange(state, n) !== null);
    if (node) return imageRange(state, node);
  }
  return null;
}
