// Documents live in the editor as LF-only text without a byte-order mark.
// What was stripped on reading is kept beside the text and put back on
// writing, so a file keeps its encoding and line-ending style.

import { translate, type MessageKey } from "../i18n";

export type Eol = "lf" | "crlf";

export interface DecodedText {
  readonly text: string;
  readonly eol: Eol;
  readonly bom: boolean;
}

const byteOrderMark = "\uFEFF";

export function decodeText(raw: string): DecodedText {
  const bom = raw.startsWith(byteOrderMark);
  const body = bom ? raw.slice(1) : raw;
  // A single CR LF is enough to make the whole document CR LF on save.
  const eol: Eol = body.includes("\r\n") ? "crlf" : "lf";
  return { text: body.replace(/\r\n?/g, "\n"), eol, bom };
}

export function encodeText(text: string, eol: Eol, bom: boolean): string {
  const body = eol === "crlf" ? text.replace(/\n/g, "\r\n") : text;
  return bom ? byteOrderMark + body : body;
}

export function encodingLabel(bom: boolean): string {
  return bom ? "UTF-8 (BOM)" : "UTF-8";
}

export function eolLabel(eol: Eol): string {
  return eol === "crlf" ? "CRLF" : "LF";
}

/** The status-bar text for a tab's encoding, e.g. "UTF-8 · LF". */
export function encodingSummary(eol: Eol, bom: boolean): string {
  return `${encodingLabel(bom)} · ${eolLabel(eol)}`;
}

export interface EncodingChoice {
  /** Message key of the label, or null when `text` is shown as it is. */
  readonly labelKey: MessageKey | null;
  readonly text: string;
  readonly active: boolean;
  readonly eol: Eol;
  readonly bom: boolean;
}

export interface EncodingSection {
  readonly headingKey: MessageKey;
  readonly choices: readonly EncodingChoice[];
}

/** The chooser's two sections; each choice changes one of the pair and keeps the other. */
export function encodingSections(eol: Eol, bom: boolean): readonly EncodingSection[] {
  return [
    {
      headingKey: "enc.encoding",
      choices: [
        { labelKey: null, text: "UTF-8", active: !bom, eol, bom: false },
        { labelKey: "enc.utf8bom", text: "", active: bom, eol, bom: true },
      ],
    },
    {
      headingKey: "enc.eol",
      choices: [
        { labelKey: "enc.lf", text: "", active: eol === "lf", eol: "lf", bom },
        { labelKey: "enc.crlf", text: "", active: eol === "crlf", eol: "crlf", bom },
      ],
    },
  ];
}

// Path helpers. Both "\" and "/" separate, whatever the host's own separator.

const separator = /[\\/]/;

export function baseName(path: string): string {
  const pieces = path.split(separator);
  const last = pieces[pieces.length - 1];
  return last === "" ? path : last;
}

export function dirName(path: string): string {
  const cut = Math.max(path.lastIndexOf("\\"), path.lastIndexOf("/"));
  return cut < 0 ? "" : path.slice(0, cut);
}

/** "/x", "\\server\x" or "C:\x": a path that does not depend on a working folder. */
export function isAbsolutePath(path: string): boolean {
  return /^(\/|\\\\|[A-Za-z]:[\\/])/.test(path);
}

/** The ending a chosen file name gets: `add`, unless it already ends in one of `keep`. */
export interface FileEnding {
  readonly add: string;
  readonly keep: readonly string[];
}

/** The path as chosen when it ends in a kept extension (in any case), else with the added one. */
export function withEnding(path: string, ending: FileEnding): string {
  const lower = path.toLowerCase();
  return ending.keep.some((extension) => lower.endsWith(`.${extension.toLowerCase()}`))
    ? path
    : `${path}.${ending.add}`;
}

export function stripMarkdownExtension(name: string): string {
  return name.replace(/\.(md|markdown)$/i, "");
}

/** Case-sensitive, like the paths the host hands out. */
export function isSameOrInside(parent: string, path: string): boolean {
  const base = parent.replace(/[\\/]+$/, "");
  return path === base || path.startsWith(base + "\\") || path.startsWith(base + "/");
}

/**
 * A "/"-separated path from `folder` to `target`, for links written into a
 * document. Pieces are compared without regard to case; when nothing is left
 * to write, the target comes back as it is.
 */
export function relativePath(folder: string, target: string): string {
  // Empty pieces from doubled or trailing separators would otherwise turn into
  // a leading "/" and make the link absolute.
  const from = folder.split(separator).filter((piece) => piece !== "");
  const to = target.split(separator).filter((piece) => piece !== "");
  let common = 0;
  while (common < from.length && common < to.length && sameIgnoringCase(from[common], to[common])) common++;
  const pieces = [...from.slice(common).map(() => ".."), ...to.slice(common)];
  return pieces.length === 0 ? target : pieces.join("/");
}

function sameIgnoringCase(a: string, b: string): boolean {
  return a.toLowerCase() === b.toLowerCase();
}

// Tab records. The text itself lives in the tab's editor state.

export interface TabMeta {
  readonly id: string;
  readonly path: string | null;
  readonly title: string;
  readonly dirty: boolean;
  readonly eol: Eol;
  readonly bom: boolean;
}

let tabCounter = 1;
let untitledCounter = 1;

/** Ids are never reused within a run, also not after their tab is closed. */
export function newTabId(): string {
  return `t${tabCounter++}`;
}

/** Made in the language in force now; the name stays when the language changes. */
export function untitledTitle(): string {
  return `${translate("app.untitled")}-${untitledCounter++}`;
}

/** Untitled names start again from 1 when tabs are rebuilt from a stored session. */
export function resetUntitledCounter(): void {
  untitledCounter = 1;
}
