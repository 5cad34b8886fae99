import type { EditorState } from "@codemirror/state";
import { DocInput, language, syntaxTree } from "@codemirror/language";
import { NodeType, Tree } from "@lezer/common";

// How far back a stretch's own parse looks for the blank line that starts
// a block, so that it never reads from inside a paragraph or a list item.
const maxLinesBack = 200;

/// The syntax tree to draw `from`–`to` with. Where the document's parse has
/// not reached that far yet (a jump far down a big document), the stretch is
/// parsed on its own from the blank line before it, so the screen shows the
/// live view at once rather than raw marks until the parse arrives; the
/// document's tree replaces it as soon as it covers the stretch.
export function treeCovering(state: EditorState, from: number, to: number): Tree {
  const tree = syntaxTree(state);
  const lang = state.facet(language);
  if (tree.length >= to || !lang) return tree;
  const { doc } = state;
  let start = doc.lineAt(from);
  for (let back = 0; back < maxLinesBack && start.number > 1 && start.text.trim() !== ""; back++) {
    start = doc.line(start.number - 1);
  }
  const end = doc.lineAt(to).to;
  const local = lang.parser.parse(new DocInput(doc), [], [{ from: start.from, to: end }]);
  // The stretch's tree counts from its own start; set it at its place in the document.
  return new Tree(NodeType.none, [local], [start.from], end);
}
