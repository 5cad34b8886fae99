// Documents live in the editor as LF-only text without a byte-order mark.
// What was stripped on reading is kept beside the text and put back on
// writing, so a file keeps its encoding and line-ending style.

import { Text } from "@codemirror/state";
import type { MessageKey } from "../i18n";

export type Eol = "lf" | "crlf";

const byteOrderMark = "\uFEFF";

/** A file's text as the editor holds it, with what was stripped on reading. */
export interface DecodedDoc {
  readonly doc: Text;
  readonly eol: Eol;
  readonly bom: boolean;
}

export interface PieceDecoder {
  /** The next piece of the file's text, as decoded from its bytes. */
  push(piece: string): void;
  /** The whole text; no piece may follow. */
  finish(): DecodedDoc;
}

/**
 * Decodes a file's text piece by piece into the editor's text, so that the
 * whole text is never held as one string: a large file is split into lines,
 * and they are put into the editor's tree, while it is still being read. A
 * CR LF may be cut in two by a piece boundary; a byte-order mark only counts
 * at the very start.
 */
export function pieceDecoder(): PieceDecoder {
  // The whole lines so far, the last one closed by its line break.
  let whole = Text.empty;
  // The line the pieces so far end in, and whether a CR closed it (an LF may follow).
  let open = "";
  let endedInCr = false;
  let started = false;
  let bom = false;
  let crlf = false;
  return {
    push(piece) {
      if (piece === "") return;
      if (!started) {
        started = true;
        bom = piece.startsWith(byteOrderMark);
        if (bom) piece = piece.slice(1);
      }
      const lines: string[] = [];
      if (endedInCr) {
        endedInCr = false;
        lines.push(open);
        open = "";
        if (piece.startsWith("\n")) {
          crlf = true;
          piece = piece.slice(1);
        }
      }
      if (piece.endsWith("\r")) {
        endedInCr = true;
        piece = piece.slice(0, -1);
      }
      let parts: string[];
      if (piece.includes("\r")) {
        crlf ||= piece.includes("\r\n");
        parts = piece.split(/\r\n?|\n/);
      } else {
        parts = piece.split("\n");
      }
      parts[0] = open + parts[0];
      open = parts.pop()!;
      for (const line of parts) lines.push(line);
      if (lines.length > 0) {
        lines.push("");
        whole = whole.append(Text.of(lines));
      }
    },
    finish() {
      const doc = whole.append(Text.of(endedInCr ? [open, ""] : [open]));
      return { doc, eol: crlf ? "crlf" : "lf", bom };
    },
  };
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
