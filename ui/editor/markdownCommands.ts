// Commands that write Markdown for the user. They read only the text around
// the selection (no syntax tree), build every change of one command into a
// single transaction, scroll the selection into view and give the focus back.

import {
  ChangeSpec,
  EditorSelection,
  EditorState,
  Line,
  SelectionRange,
  Transaction,
  TransactionSpec,
} from "@codemirror/state";
import { translate } from "../i18n";

/** The part of an editor view a command uses; an `EditorView` is one. */
export interface CommandTarget {
  readonly state: EditorState;
  dispatch(tr: Transaction): void;
  focus(): void;
}

/** Returns true: the key bound to it counts as handled. */
export type MarkdownCommand = (target: CommandTarget) => boolean;

function command(build: (state: EditorState) => TransactionSpec): MarkdownCommand {
  return (target) => {
    const { state } = target;
    // "input" keeps a command out of the typing group of the undo history.
    target.dispatch(state.update(build(state), { scrollIntoView: true, userEvent: "input" }));
    target.focus();
    return true;
  };
}

function moved(range: SelectionRange, by: number): SelectionRange {
  return EditorSelection.range(range.anchor + by, range.head + by);
}

function spanning(range: SelectionRange, from: number, to: number): SelectionRange {
  return range.head < range.anchor ? EditorSelection.range(to, from) : EditorSelection.range(from, to);
}

/** Toggles `open`/`close` marks around each selection range on its own. */
export function toggleWrap(open: string, close: string = open): MarkdownCommand {
  return command((state) =>
    state.changeByRange((range) => {
      const { from, to } = range;
      const marksOutside =
        from >= open.length &&
        to + close.length <= state.doc.length &&
        state.sliceDoc(from - open.length, from) === open &&
        state.sliceDoc(to, to + close.length) === close;
      if (marksOutside) {
        return {
          changes: [
            { from: from - open.length, to: from },
            { from: to, to: to + close.length },
          ],
          range: moved(range, -open.length),
        };
      }
      const text = state.sliceDoc(from, to);
      if (text.length >= open.length + close.length && text.startsWith(open) && text.endsWith(close)) {
        const inner = text.slice(open.length, text.length - close.length);
        return {
          changes: { from, to, insert: inner },
          range: spanning(range, from, from + inner.length),
        };
      }
      return {
        changes: [
          { from, insert: open },
          { from: to, insert: close },
        ],
        range: moved(range, open.length),
      };
    }),
  );
}

/** Every line touched by any selection range, once each, in document order. */
function touchedLines(state: EditorState): Line[] {
  const lines: Line[] = [];
  for (const range of state.selection.ranges) {
    const first = state.doc.lineAt(range.from).number;
    const last = state.doc.lineAt(range.to).number;
    const after = lines.length ? lines[lines.length - 1].number + 1 : 1;
    for (let n = Math.max(first, after); n <= last; n++) lines.push(state.doc.line(n));
  }
  return lines;
}

// A caret at an insertion point ends after the inserted prefix; a non-empty
// range keeps covering its own text.
function lineChanges(state: EditorState, specs: readonly ChangeSpec[]): TransactionSpec {
  const changes = state.changes(specs);
  return { changes, selection: state.selection.map(changes, 1) };
}

const headingPrefix = /^(#{1,6})\s+/;

/** Level 1 to 6 toggles that heading level on each touched line; 0 makes body text. */
export function setHeading(level: number): MarkdownCommand {
  const prefix = level > 0 ? "#".repeat(level) + " " : "";
  return command((state) =>
    lineChanges(
      state,
      touchedLines(state).flatMap((line): ChangeSpec[] => {
        const found = headingPrefix.exec(line.text);
        if (!found) return level > 0 ? [{ from: line.from, insert: prefix }] : [];
        const to = line.from + found[0].length;
        const removes = level === 0 || found[1].length === level;
        return [{ from: line.from, to, insert: removes ? "" : prefix }];
      }),
    ),
  );
}

/** Removes `prefix` from the touched lines when all have it, else adds it where missing. */
export function toggleLinePrefix(prefix: string): MarkdownCommand {
  return command((state) => {
    const lines = touchedLines(state);
    const all = lines.every((line) => line.text.startsWith(prefix));
    const changes = all
      ? lines.map((line) => ({ from: line.from, to: line.from + prefix.length }))
      : lines.filter((line) => !line.text.startsWith(prefix)).map((line) => ({ from: line.from, insert: prefix }));
    return lineChanges(state, changes);
  });
}

const urlPlaceholder = "url";

function linkInsertion(opening: string, placeholder: string): MarkdownCommand {
  return command((state) =>
    state.changeByRange((range) => {
      const text = state.sliceDoc(range.from, range.to) || placeholder;
      const urlFrom = range.from + opening.length + text.length + 2;
      return {
        changes: { from: range.from, to: range.to, insert: `${opening}${text}](${urlPlaceholder})` },
        range: EditorSelection.range(urlFrom, urlFrom + urlPlaceholder.length),
      };
    }),
  );
}

export const insertLink: MarkdownCommand = linkInsertion("[", "リンクテキスト");

export const insertImage: MarkdownCommand = linkInsertion("![", "代替テキスト");

function isBlank(text: string): boolean {
  return /^\s*$/.test(text);
}

/** Adds `text` at the end of the main selection's line; `place` gives the new selection. */
function appendToHeadLine(
  build: (lineIsBlank: boolean) => string,
  place: (insertedAt: number, text: string) => SelectionRange,
): MarkdownCommand {
  return command((state) => {
    const line = state.doc.lineAt(state.selection.main.head);
    const text = build(isBlank(line.text));
    return { changes: { from: line.to, insert: text }, selection: EditorSelection.create([place(line.to, text)]) };
  });
}

export const insertRule: MarkdownCommand = appendToHeadLine(
  (blank) => (blank ? "---\n" : "\n\n---\n"),
  (at, text) => EditorSelection.cursor(at + text.length),
);

/// The table template, its texts in the interface language.
function tableTemplate(): { text: string; firstCell: string } {
  const [first, second] = [1, 2].map((n) => translate("editor.tableColumn", { n }));
  const cell = translate("editor.tableCell");
  const row = `| ${cell} | ${cell} |\n`;
  return { text: `| ${first} | ${second} |\n| --- | --- |\n${row}${row}`, firstCell: first };
}

export const insertTable: MarkdownCommand = command((state) => {
  const line = state.doc.lineAt(state.selection.main.head);
  const template = tableTemplate();
  const lead = isBlank(line.text) ? "" : "\n\n";
  // The first header cell is selected, ready to be typed over.
  const cell = line.to + lead.length + "| ".length;
  return {
    changes: { from: line.to, insert: lead + template.text },
    selection: EditorSelection.single(cell, cell + template.firstCell.length),
  };
});

const fence = "```";

/** Fences each range; the caret waits after the opening fence for a language name. */
export const insertCodeBlock: MarkdownCommand = command((state) =>
  state.changeByRange((range) => ({
    changes: { from: range.from, to: range.to, insert: `${fence}\n${state.sliceDoc(range.from, range.to)}\n${fence}` },
    range: EditorSelection.cursor(range.from + fence.length),
  })),
);

/** The web view's default-locale date and time, not the interface language. */
export const insertDateTime: MarkdownCommand = command((state) => state.replaceSelection(new Date().toLocaleString()));
