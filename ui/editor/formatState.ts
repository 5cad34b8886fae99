import type { EditorState, TransactionSpec } from "@codemirror/state";
import type { SyntaxNode } from "@lezer/common";
import { innermostNodeAt } from "./livePreviewSyntax";

export type FormatName =
  | "bold"
  | "italic"
  | "strike"
  | "code"
  | "codeblock"
  | "h1"
  | "h2"
  | "h3"
  | "h4"
  | "h5"
  | "h6"
  | "quote"
  | "bullet"
  | "ordered"
  | "link"
  | "image"
  | "table"
  | "check";

/// The raw Markdown of the construct at the caret.
export interface SyntaxTarget {
  readonly from: number;
  readonly to: number;
  readonly text: string;
}

const nodeFormats: Record<string, FormatName> = {
  StrongEmphasis: "bold",
  Emphasis: "italic",
  Strikethrough: "strike",
  InlineCode: "code",
  FencedCode: "codeblock",
  CodeBlock: "codeblock",
  ATXHeading1: "h1",
  ATXHeading2: "h2",
  ATXHeading3: "h3",
  ATXHeading4: "h4",
  ATXHeading5: "h5",
  ATXHeading6: "h6",
  Blockquote: "quote",
  BulletList: "bullet",
  OrderedList: "ordered",
  Link: "link",
  Image: "image",
  Table: "table",
};

const taskLine = /^\s*[-*+]\s+\[[ xX]\]\s/;

/// The formats of the constructs around `pos`. A caret directly after a
/// construct still counts as inside it.
export function activeFormatsAt(state: EditorState, pos: number): ReadonlySet<FormatName> {
  const formats = new Set<FormatName>();
  for (let node: SyntaxNode | null = innermostNodeAt(state, pos, -1); node; node = node.parent) {
    const format = nodeFormats[node.name];
    if (format) formats.add(format);
  }
  if (taskLine.test(state.doc.lineAt(pos).text)) formats.add("check");
  return formats;
}

const headingLevels: readonly FormatName[] = ["h1", "h2", "h3", "h4", "h5", "h6"];

/// The first heading level among `formats`, 0 for body text.
export function headingLevelOf(formats: ReadonlySet<FormatName>): number {
  return headingLevels.findIndex((level) => formats.has(level)) + 1;
}

const targetNodes = new Set([
  "StrongEmphasis",
  "Emphasis",
  "InlineCode",
  "Strikethrough",
  "Link",
  "Image",
  "ATXHeading1",
  "ATXHeading2",
  "ATXHeading3",
  "ATXHeading4",
  "ATXHeading5",
  "ATXHeading6",
]);

/// The innermost one-line construct around `pos`, or else its whole line.
export function syntaxTargetAt(state: EditorState, pos: number): SyntaxTarget {
  for (let node: SyntaxNode | null = innermostNodeAt(state, pos, -1); node; node = node.parent) {
    if (!targetNodes.has(node.name)) continue;
    const text = state.sliceDoc(node.from, node.to);
    if (!text.includes("\n")) return { from: node.from, to: node.to, text };
  }
  const line = state.doc.lineAt(pos);
  return { from: line.from, to: line.to, text: line.text };
}

/// The edit a syntax-bar commit makes: the target's range (cut at the end
/// of the document) is replaced and the caret put after the new text.
export function syntaxEdit(state: EditorState, from: number, to: number, text: string): TransactionSpec {
  const end = Math.min(to, state.doc.length);
  const start = Math.min(from, end);
  return {
    changes: { from: start, to: end, insert: text },
    selection: { anchor: start + text.length },
    scrollIntoView: true,
    userEvent: "input",
  };
}
