// Enter where a block ends: the text typed next starts a paragraph of its
// own, not a continuation of the block.

import { EditorSelection, Prec } from "@codemirror/state";
import { ensureSyntaxTree, syntaxTree } from "@codemirror/language";
import { type EditorView, keymap } from "@codemirror/view";

// A list item with nothing after its marker (or its task box), outside
// quotes and not indented.
const emptyItem = /^(?:[-*+]|\d{1,9}[.)])(?:[ \t]+\[[ xX]\])?[ \t]*$/;
const listLine = /^(?:[-*+]|\d{1,9}[.)])(?:[ \t]|$)|^[ \t]+\S/;

// Enter on the empty last item of a list leaves the list. The library takes
// the marker away but puts the caret on the line right under the last item,
// where a paragraph typed next would continue that item; a blank line in
// between makes it a paragraph of its own.
function leaveList(view: EditorView): boolean {
  const { state } = view;
  if (state.selection.ranges.length !== 1 || !state.selection.main.empty) return false;
  const line = state.doc.lineAt(state.selection.main.head);
  if (line.number < 2 || state.selection.main.head !== line.to || !emptyItem.test(line.text)) return false;
  const above = state.doc.line(line.number - 1).text;
  // Only a tight list's last item: a blank line above already separates,
  // and an item below keeps the list going.
  if (!listLine.test(above)) return false;
  if (line.number < state.doc.lines && /\S/.test(state.doc.line(line.number + 1).text)) return false;
  view.dispatch({
    changes: { from: line.from, to: line.to, insert: "\n" },
    selection: EditorSelection.cursor(line.from + 1),
    scrollIntoView: true,
    userEvent: "input",
  });
  return true;
}

// Enter at the end of a fenced block's closing fence. The library would
// copy the indentation of the code's last line (or of a fence typed under
// it) onto the next line; the next line takes the opening fence's instead,
// which is that of the block's container.
function leaveFence(view: EditorView): boolean {
  const { state } = view;
  if (state.selection.ranges.length !== 1 || !state.selection.main.empty) return false;
  const head = state.selection.main.head;
  const line = state.doc.lineAt(head);
  if (head !== line.to || !/^[ \t]*(`{3,}|~{3,})[ \t]*$/.test(line.text)) return false;
  // The fence may have been typed a moment ago, before the background parse
  // reached it: the tree up to the caret is made complete first.
  const tree = ensureSyntaxTree(state, head, 100) ?? syntaxTree(state);
  for (let node = tree.resolveInner(head, -1); node.parent; node = node.parent) {
    if (node.name !== "FencedCode") continue;
    const opening = state.doc.lineAt(node.from);
    if (node.to !== line.to || opening.number === line.number) return false;
    const indent = /^[ \t]*/.exec(opening.text)![0];
    view.dispatch({
      changes: { from: head, insert: "\n" + indent },
      selection: EditorSelection.cursor(head + 1 + indent.length),
      scrollIntoView: true,
      userEvent: "input",
    });
    return true;
  }
  return false;
}

export const blockExits = Prec.highest(
  keymap.of([
    { key: "Enter", run: leaveList },
    { key: "Enter", run: leaveFence },
  ]),
);
