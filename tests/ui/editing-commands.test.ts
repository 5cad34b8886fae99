import { afterEach, describe, expect, it, vi } from "vitest";
import { EditorSelection, EditorState, Transaction } from "@codemirror/state";
import { history, undo, undoDepth } from "@codemirror/commands";
import {
  MarkdownCommand,
  insertCodeBlock,
  insertDateTime,
  insertImage,
  insertLink,
  insertRule,
  insertTable,
  setHeading,
  toggleLinePrefix,
  toggleWrap,
} from "../../ui/editor/markdownCommands";
import { setLocale } from "../../ui/i18n";
import { markSelection, parseSelection } from "../shared/selection.mjs";

function render(state: EditorState): string {
  return markSelection(state.doc.toString(), state.selection.ranges);
}

function stateOf(marked: string): EditorState {
  const { text, ranges } = parseSelection(marked);
  return EditorState.create({
    doc: text,
    selection: EditorSelection.create(ranges.map(([anchor, head]) => EditorSelection.range(anchor, head))),
    extensions: [history(), EditorState.allowMultipleSelections.of(true)],
  });
}

function run(cmd: MarkdownCommand, start: EditorState) {
  let state = start;
  const dispatched: Transaction[] = [];
  let focused = 0;
  const handled = cmd({
    get state() {
      return state;
    },
    dispatch(tr) {
      dispatched.push(tr);
      state = tr.state;
    },
    focus() {
      focused++;
    },
  });
  return { state, dispatched, focused, handled };
}

function apply(cmd: MarkdownCommand, marked: string): string {
  return render(run(cmd, stateOf(marked)).state);
}

type Case = [name: string, cmd: MarkdownCommand, before: string, after: string];

describe("toggleWrap", () => {
  const cases: Case[] = [
    ["wraps a selected word", toggleWrap("**"), "a ⟨word⟩ b", "a **⟨word⟩** b"],
    ["unwraps when the marks touch the selection", toggleWrap("**"), "**⟨text⟩**", "⟨text⟩"],
    ["unwraps a selection that includes its marks", toggleWrap("**"), "⟨**text**⟩", "⟨text⟩"],
    ["inserts a pair around a caret", toggleWrap("**"), "a‸b", "a**‸**b"],
    ["removes a pair around a caret", toggleWrap("**"), "a**‸**b", "a‸b"],
    ["reads marks of a longer kind as its own", toggleWrap("*"), "**⟨word⟩**", "*⟨word⟩*"],
    ["wraps strikethrough", toggleWrap("~~"), "⟨gone⟩", "~~⟨gone⟩~~"],
    ["wraps each range on its own", toggleWrap("`"), "⟨a⟩ and ⟨b⟩", "`⟨a⟩` and `⟨b⟩`"],
    ["unwraps one range while wrapping another", toggleWrap("**"), "⟨a⟩ **⟨b⟩**", "**⟨a⟩** ⟨b⟩"],
    ["uses a distinct closing mark", toggleWrap("<u>", "</u>"), "⟨x⟩", "<u>⟨x⟩</u>"],
    ["removes a distinct closing mark", toggleWrap("<u>", "</u>"), "<u>⟨x⟩</u>", "⟨x⟩"],
    ["wraps a selection too short to hold both marks", toggleWrap("**"), "⟨**⟩", "**⟨**⟩**"],
    ["needs the opening mark before and the closing one after", toggleWrap("**"), "**⟨x⟩*", "****⟨x⟩***"],
    ["wraps at the very start and end of the text", toggleWrap("*"), "⟨all⟩", "*⟨all⟩*"],
  ];
  it.each(cases)("%s", (_name, cmd, before, after) => {
    expect(apply(cmd, before)).toBe(after);
  });

  it("inserts and then removes the pair on a caret pressed twice", () => {
    const once = run(toggleWrap("**"), stateOf("ab‸")).state;
    expect(render(once)).toBe("ab**‸**");
    expect(render(run(toggleWrap("**"), once).state)).toBe("ab‸");
  });

  it("keeps a backward selection backward", () => {
    const start = EditorState.create({ doc: "x word y", selection: EditorSelection.range(6, 2) });
    const sel = run(toggleWrap("*"), start).state.selection.main;
    expect([sel.anchor, sel.head]).toEqual([7, 3]);
    const back = run(toggleWrap("*"), run(toggleWrap("*"), start).state).state.selection.main;
    expect([back.anchor, back.head]).toEqual([6, 2]);
  });
});

describe("setHeading", () => {
  const cases: Case[] = [
    ["turns the same level off", setHeading(3), "### x‸", "x‸"],
    ["replaces another level", setHeading(3), "# x‸", "### x‸"],
    ["leaves body text alone at level 0", setHeading(0), "x‸", "x‸"],
    ["removes a heading at level 0 with all blanks after the hashes", setHeading(0), "##   x‸", "x‸"],
    ["normalises the blanks when changing level", setHeading(1), "##   Title‸", "# Title‸"],
    ["puts a caret at the line start after the new prefix", setHeading(2), "‸x", "## ‸x"],
    ["toggles each touched line on its own", setHeading(2), "⟨## a\nb⟩", "⟨a\n## b⟩"],
    ["visits a line once for several ranges on it", setHeading(1), "a‸b‸c", "# a‸b‸c"],
    ["does not recognise seven hashes", setHeading(1), "####### x‸", "# ####### x‸"],
    ["does not recognise hashes without a blank", setHeading(1), "#x‸", "# #x‸"],
    ["gives an empty line a prefix", setHeading(1), "‸", "# ‸"],
    ["keeps a selection covering its text", setHeading(4), "## ⟨a b⟩", "#### ⟨a b⟩"],
    ["reaches the line a selection ends on", setHeading(1), "⟨a\n⟩b", "# ⟨a\n⟩# b"],
    ["handles lines of separate ranges", setHeading(5), "‸a\nb\n‸c", "##### ‸a\nb\n##### ‸c"],
  ];
  it.each(cases)("%s", (_name, cmd, before, after) => {
    expect(apply(cmd, before)).toBe(after);
  });
});

describe("toggleLinePrefix", () => {
  const cases: Case[] = [
    ["adds a bullet only where missing", toggleLinePrefix("- "), "⟨- a\n- b\nc⟩", "⟨- a\n- b\n- c⟩"],
    ["removes it when every line has it", toggleLinePrefix("- "), "⟨- a\n- b\n- c⟩", "⟨a\nb\nc⟩"],
    ["numbers every plain line with 1.", toggleLinePrefix("1. "), "⟨a\nb\nc⟩", "1. ⟨a\n1. b\n1. c⟩"],
    ["does not take another number for its own", toggleLinePrefix("1. "), "2. x‸", "1. 2. x‸"],
    ["treats a task item as a bullet", toggleLinePrefix("- "), "- [ ] x‸", "[ ] x‸"],
    ["compares at column 0 only", toggleLinePrefix("- "), "  - x‸", "-   - x‸"],
    ["adds a task box", toggleLinePrefix("- [ ] "), "‸todo", "- [ ] ‸todo"],
    ["quotes the line under a caret", toggleLinePrefix("> "), "a‸b‸", "> a‸b‸"],
    ["includes empty lines inside the selection", toggleLinePrefix("- "), "⟨a\n\nb⟩", "- ⟨a\n- \n- b⟩"],
    ["leaves lines between separate ranges alone", toggleLinePrefix("> "), "‸a\nb\n‸c", "> ‸a\nb\n> ‸c"],
  ];
  it.each(cases)("%s", (_name, cmd, before, after) => {
    expect(apply(cmd, before)).toBe(after);
  });
});

describe("insertion commands", () => {
  const cases: Case[] = [
    ["links the selected text and selects url", insertLink, "see ⟨site⟩ now", "see [site](⟨url⟩) now"],
    ["links a placeholder on a caret", insertLink, "‸", "[リンクテキスト](⟨url⟩)"],
    ["links each range", insertLink, "⟨a⟩ ⟨b⟩", "[a](⟨url⟩) [b](⟨url⟩)"],
    ["inserts an image with the selection as alternative text", insertImage, "⟨cat⟩", "![cat](⟨url⟩)"],
    ["inserts an image placeholder", insertImage, "x‸", "x![代替テキスト](⟨url⟩)"],
    ["puts a rule after a text line at the end of the text", insertRule, "abc‸", "abc\n\n---\n‸"],
    ["puts a rule on a blank line without a leading empty line", insertRule, "‸\nnext", "---\n‸\nnext"],
    ["counts a line of spaces as blank", insertRule, "  ‸", "  ---\n‸"],
    ["leaves the selected text and puts the caret after the rule", insertRule, "⟨ab⟩c\nd", "abc\n\n---\n‸\nd"],
    [
      "inserts a table on a blank line and selects the first header",
      insertTable,
      "‸",
      "| ⟨列1⟩ | 列2 |\n| --- | --- |\n| セル | セル |\n| セル | セル |\n",
    ],
    [
      "separates a table from a text line",
      insertTable,
      "a‸\nb",
      "a\n\n| ⟨列1⟩ | 列2 |\n| --- | --- |\n| セル | セル |\n| セル | セル |\n\nb",
    ],
    ["fences the selection with the caret after the opening fence", insertCodeBlock, "⟨a⟩", "```‸\na\n```"],
    ["fences in the middle of a line", insertCodeBlock, "x‸y", "x```‸\n\n```y"],
    ["fences each range", insertCodeBlock, "⟨a⟩\n⟨b⟩", "```‸\na\n```\n```‸\nb\n```"],
  ];
  it.each(cases)("%s", (_name, cmd, before, after) => {
    expect(apply(cmd, before)).toBe(after);
  });
});

describe("insertTable in the interface language", () => {
  afterEach(() => setLocale("ja"));

  it.each([
    ["en", "| ⟨Column 1⟩ | Column 2 |\n| --- | --- |\n| Cell | Cell |\n| Cell | Cell |\n"],
    ["es", "| ⟨Columna 1⟩ | Columna 2 |\n| --- | --- |\n| Celda | Celda |\n| Celda | Celda |\n"],
  ] as const)("%s", (locale, expected) => {
    setLocale(locale);
    expect(apply(insertTable, "‸")).toBe(expected);
  });
});

describe("insertDateTime", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it("replaces every range by the default-locale local date and time", () => {
    vi.useFakeTimers();
    const now = new Date(2024, 2, 5, 14, 7, 9);
    vi.setSystemTime(now);
    const stamp = now.toLocaleString();
    expect(stamp).not.toBe(now.toLocaleDateString());
    expect(apply(insertDateTime, "⟨old⟩ and ‸")).toBe(`${stamp}‸ and ${stamp}‸`);
  });
});

describe("every command", () => {
  const commands: [string, MarkdownCommand][] = [
    ["toggleWrap", toggleWrap("`")],
    ["setHeading", setHeading(2)],
    ["toggleLinePrefix", toggleLinePrefix("- ")],
    ["insertLink", insertLink],
    ["insertImage", insertImage],
    ["insertRule", insertRule],
    ["insertTable", insertTable],
    ["insertCodeBlock", insertCodeBlock],
    ["insertDateTime", insertDateTime],
  ];
  const before = "⟨one⟩ line\nand ‸two\n⟨three⟩";

  it.each(commands)("%s changes all ranges in one undoable, scrolled, focused step", (_name, cmd) => {
    const start = stateOf(before);
    const result = run(cmd, start);
    expect(result.handled).toBe(true);
    expect(result.focused).toBe(1);
    expect(result.dispatched).toHaveLength(1);
    expect(result.dispatched[0].scrollIntoView).toBe(true);
    expect(result.state.doc.toString()).not.toBe(start.doc.toString());
    expect(undoDepth(result.state)).toBe(1);

    let state = result.state;
    undo({ state, dispatch: (tr) => (state = tr.state) });
    expect(render(state)).toBe(before);
  });

  it("keeps a command as its own undo step after typing", () => {
    let state = stateOf("‸");
    state = state.update({
      changes: { from: 0, insert: "ab" },
      selection: { anchor: 2 },
      userEvent: "input.type",
    }).state;
    state = run(toggleWrap("**"), state).state;
    expect(undoDepth(state)).toBe(2);
    undo({ state, dispatch: (tr) => (state = tr.state) });
    expect(state.doc.toString()).toBe("ab");
  });
});
