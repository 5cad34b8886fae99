// The Edit menu's commands, run by the workspace's dispatcher on the main pane.

import { EditorView } from "@codemirror/view";
import { redo, selectAll, undo } from "@codemirror/commands";
import { openSearchPanel } from "@codemirror/search";
import { insertDateTime } from "./markdownCommands";

export type EditCommandId =
  "undo" | "redo" | "select_all" | "cut" | "copy" | "paste" | "find" | "replace" | "insert_datetime";

function thenFocus(run: (view: EditorView) => unknown): (view: EditorView) => void {
  return (view) => {
    run(view);
    view.focus();
  };
}

// The web view's own cut and copy go through the editor's clipboard handling.
// Where the web view refuses them, the selected text is written through the
// clipboard interface, and a cut deletes it only once it is safely there and
// the text has not changed meanwhile.
function clipboardCommand(kind: "cut" | "copy"): (view: EditorView) => void {
  return (view) => {
    view.focus();
    if (document.execCommand(kind)) return;
    const before = view.state;
    const ranges = before.selection.ranges.filter((range) => !range.empty);
    if (!ranges.length || !navigator.clipboard) return;
    const text = ranges.map((range) => before.sliceDoc(range.from, range.to)).join(before.lineBreak);
    navigator.clipboard.writeText(text).then(
      () => {
        if (kind === "cut" && view.state.doc === before.doc) {
          view.dispatch({ changes: ranges, userEvent: "delete.cut", scrollIntoView: true });
        }
      },
      () => {},
    );
  };
}

// Focus first: the panel then takes the focus into its search field.
function openSearch(view: EditorView): void {
  view.focus();
  openSearchPanel(view);
}

// Plain text only: the conversions of a paste event do not apply here. A
// refused or failed clipboard read does nothing.
function pastePlainText(view: EditorView): void {
  view.focus();
  const clipboard = navigator.clipboard;
  if (!clipboard) return;
  clipboard.readText().then(
    (text) => view.dispatch(view.state.replaceSelection(text), { userEvent: "input.paste", scrollIntoView: true }),
    () => {},
  );
}

export const editCommands: Readonly<Record<EditCommandId, (view: EditorView) => void>> = {
  undo: thenFocus(undo),
  redo: thenFocus(redo),
  select_all: thenFocus(selectAll),
  cut: clipboardCommand("cut"),
  copy: clipboardCommand("copy"),
  paste: pastePlainText,
  find: openSearch,
  replace: openSearch,
  insert_datetime: (view) => {
    insertDateTime(view);
  },
};
