import type { EditorState } from "@codemirror/state";
import { syntaxTree } from "@codemirror/language";
import type { SyntaxNode } from "@lezer/common";

/// The innermost node that covers `pos`, counting nodes that merely touch
/// it. When one node ends at `pos` and another starts there, `prefer` picks
/// the side: -1 takes the one ending there, 1 the one starting there.
export function innermostNodeAt(state: EditorState, pos: number, prefer: -1 | 1): SyntaxNode {
  const tree = syntaxTree(state);
  const before = tree.resolveInner(pos, -1);
  const after = tree.resolveInner(pos, 1);
  if (prefer < 0) return before.to === pos ? before : after;
  return after.from === pos ? after : before;
}

/// Walks from `node` outward and returns the first node `test` accepts.
export function findAncestor(node: SyntaxNode | null, test: (node: SyntaxNode) => boolean): SyntaxNode | null {
  for (let cur = node; cur; cur = cur.parent) if (test(cur)) return cur;
  return null;
}
