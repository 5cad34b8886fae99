// What is typed in the live view lands where the caret is shown, and the
// widgets' write-backs keep the text they do not mean to change.

import { test } from "node:test";
import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";
import { waitFor } from "./harness.mjs";
import { chord, editorText, placeCaret, type } from "./workspace-helpers.mjs";
import { clickOn, find, findAll, resetDocument, shownLines, waitForText, withDocument } from "./live-helpers.mjs";

const table = "| A | B |\n|---|---|\n| 1 | 2 |";
const typedRow = "| 1 | 2 |xyz";

async function goToLine(app, line) {
  await chord(app, Key.CONTROL, "g");
  await waitFor(() => app.exec(`return document.activeElement?.classList.contains("goto-field");`), {
    message: "the go-to-line box",
  });
  await type(app, `${line}${Key.ENTER}`);
  await waitFor(() => app.exec(`return !document.querySelector(".goto-overlay");`), { message: "the box to close" });
}

async function searchFor(app, text) {
  await chord(app, Key.CONTROL, "f");
  await waitFor(() => app.exec(`return document.activeElement?.name === "search";`), { message: "the search field" });
  await type(app, `${text}${Key.ENTER}`);
  await waitFor(() => app.exec(`const v = document.querySelector(".editor-pane .cm-content").cmTile.root.view;
    return !v.state.selection.main.empty;`), { message: "the match selected" });
}

test("typing on a table's line writes where the caret stands and shows the table's source there", async () => {
  const cases = [
    {
      name: "Ctrl+G onto a row",
      doc: `${table}\n\nafter`,
      reach: (app) => goToLine(app, 3),
    },
    {
      name: "a click on a cell",
      doc: `${table}\n\nafter`,
      reach: async (app) => clickOn(app, await find(app, ".cm-lp-table tbody td:nth-child(2)")),
    },
    {
      name: "a search match in a cell",
      doc: `${table}\n\nafter`,
      reach: async (app) => {
        await searchFor(app, "2 |");
        // The match shows where it is, in the source.
        assert.equal((await shownLines(app))[2], "| 1 | 2 |");
        await type(app, Key.ESCAPE);
      },
    },
    {
      name: "Ctrl+End over a closing table",
      doc: `before\n\n${table}`,
      reach: (app) => chord(app, Key.CONTROL, Key.END),
    },
    {
      name: "an undo that puts the caret back into a row",
      doc: `${table}\n\nafter`,
      reach: async (app) => {
        await placeCaret(app, table.length);
        await type(app, "q");
        await waitForText(app, `${table}q\n\nafter`);
        await placeCaret(app, table.length + 3);
        assert.equal((await shownLines(app))[0], "{table}");
        await chord(app, Key.CONTROL, "z");
        await waitForText(app, `${table}\n\nafter`);
      },
    },
  ];
  // A place away from the table: the end of the text, or its start when the table closes it.
  const away = (text) => (text.startsWith("before") ? 0 : text.length);
  await withDocument("start\n", async (app) => {
    for (const { name, doc, reach } of cases) {
      await resetDocument(app, doc);
      await placeCaret(app, away(doc));
      await waitFor(async () => (await shownLines(app)).includes("{table}"), { message: `${name}: the table drawn` });
      await reach(app);
      await type(app, `${Key.END}xyz`);
      const expected = doc.replace(table, table.replace("| 1 | 2 |", typedRow));
      await waitForText(app, expected);
      assert.deepEqual(await shownLines(app), expected.split("\n"), `${name}: the table's lines as typed`);
      // Away from the table it is drawn again.
      await placeCaret(app, away(expected));
      await waitFor(async () => (await shownLines(app)).includes("{table}"), { message: `${name}: the table drawn again` });
      assert.equal(await editorText(app), expected, name);
    }
  });
});

test("a table typed line by line, and the Table command's template typed over, stay as typed", async () => {
  await withDocument("intro\n", async (app) => {
    const typed = "| a | b |\n|---|---|\n| 1 | 2 |\n\nafter";
    await placeCaret(app, "intro\n".length);
    for (const line of typed.split("\n")) await type(app, `${line}${Key.ENTER}`);
    await waitForText(app, `intro\n${typed}\n`);
    assert.deepEqual(await shownLines(app), ["intro", "{table}", "", "after", ""]);

    await resetDocument(app, "intro\n");
    await placeCaret(app, "intro".length);
    await chord(app, Key.CONTROL, Key.SHIFT, "t");
    await waitFor(async () => (await editorText(app)).includes("列1"), { message: "the template" });
    await type(app, "Name");
    const template = "| Name | 列2 |\n| --- | --- |\n| セル | セル |\n| セル | セル |\n";
    await waitForText(app, `intro\n\n${template}\n`);
    assert.deepEqual(await shownLines(app), ["intro", "", ...template.split("\n"), ""]);
  });
});
