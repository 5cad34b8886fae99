// Documents live in the editor as LF-only text without a byte-order mark.
// What was stripped on reading is kept beside the text and put back on
// writing, so a file keeps its encoding and line-ending style.

import type { MessageKey } from "../i18n";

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
  // A text without carriage returns is kept as it is, not copied.
  return { text: eol === "crlf" || body.includes("\r") ? body.replace(/\r\n?/g, "\n") : body, eol, bom };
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
