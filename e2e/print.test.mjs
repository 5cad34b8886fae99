// Printing and saving as PDF in the running program: the host prints the
// page to a PDF file instead of opening its dialog, and the file is read back
// with poppler's tools.

import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { waitFor, sleep, run, withApp, withProfile } from "./harness.mjs";
import {
  activeTab,
  editorText,
  placeCaretAtEnd,
  type,
  waitForActiveFile,
  writeSettingsFile,
} from "./workspace-helpers.mjs";

const MM = 72 / 25.4;
const A4 = { width: 595, height: 842 };
// The printable area: 35 mm from the top, 30 mm from the other edges.
const AREA = { left: 30 * MM, right: A4.width - 30 * MM, top: 35 * MM, bottom: A4.height - 30 * MM };

const paragraphs = Array.from(
  { length: 30 },
  (_, i) => `Paragraph ${String(i + 1).padStart(2, "0")} of the printed notes.`,
);
const codeWords = Array.from({ length: 40 }, (_, i) => `w${String(i + 1).padStart(2, "0")}`);
const DOCUMENT = [
  "# Printed report",
  "",
  "> A quoted remark.",
  "",
  "```js",
  `const line = "${codeWords.join(" ")}";`,
  "```",
  "",
  ...paragraphs.flatMap((p) => [p, ""]),
  "Last words",
].join("\n");

async function chooseFromFileMenu(app, entryLabel) {
  await app.driver
    .findElement(By.xpath(`//*[@role="menubar"]//*[@role="menuitem"][starts-with(normalize-space(.), "ファイル")]`))
    .click();
  await app.driver
    .findElement(By.xpath(`//*[@role="menu"]//*[@role="menuitem"][.//*[normalize-space(text())="${entryLabel}"]]`))
    .click();
}

const printRootShown = (app) => app.exec(`return !!document.querySelector(".print-root");`);

async function printedTo(app, pdf, start) {
  app.profile.scriptDialogs({ print: [pdf] });
  await start();
  await waitFor(() => existsSync(pdf) && statSync(pdf).size > 0, { message: `the PDF ${pdf}` });
  await waitFor(async () => !(await printRootShown(app)), { message: "the print root to go" });
  // The file is complete once poppler can read its page count.
  return waitFor(async () => pdfPages(pdf), { message: "a readable PDF" });
}

async function pdfPages(pdf) {
  const info = await run("pdfinfo", ["-f", "1", "-l", "100", pdf]);
  if (info.status !== 0) return null;
  return [...info.stdout.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((m) => ({
    width: Math.round(Number(m[1])),
    height: Math.round(Number(m[2])),
  }));
}

/** Every word on every page with its box, in reading order. */
async function pdfWords(pdf) {
  const { stdout } = await run("pdftotext", ["-bbox", pdf, "-"]);
  return stdout
    .split("<page ")
    .slice(1)
    .map((page) =>
      [...page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map(
        (m) => ({
          xMin: +m[1],
          yMin: +m[2],
          xMax: +m[3],
          yMax: +m[4],
          text: m[5].replace(/&quot;/g, '"').replace(/&amp;/g, "&"),
        }),
      ),
    );
}

/** A page drawn in grey levels at a low resolution: its share of near-white pixels, its darkest pixel, its edges. */
async function pageShades(pdf, page) {
  const prefix = `${pdf}-page${page}`;
  await run("pdftoppm", ["-gray", "-r", "48", "-f", String(page), "-l", String(page), "-singlefile", pdf, prefix]);
  const image = readFileSync(`${prefix}.pgm`);
  const header = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(image.subarray(0, 40).toString("latin1"));
  assert.ok(header, `a grey-level picture of page ${page}`);
  const [width, height] = [Number(header[1]), Number(header[2])];
  const pixels = image.subarray(header[0].length);
  const edges = Buffer.concat([pixels.subarray(0, width), pixels.subarray((height - 1) * width)]);
  return {
    whiteShare: pixels.filter((v) => v >= 240).length / pixels.length,
    darkest: pixels.reduce((min, v) => Math.min(min, v), 255),
    edgesWhite: edges.every((v) => v === 255),
  };
}

async function checkPrinted(pdf, pages) {
  assert.ok(pages.length >= 2, `the long document fills ${pages.length} page(s)`);
  for (const page of pages) assert.deepEqual(page, A4, "every page is A4");

  const words = await pdfWords(pdf);
  const text = words
    .flat()
    .map((w) => w.text)
    .join(" ");
  for (const [label, expected] of [
    ["heading", "Printed report"],
    ["quote", "A quoted remark."],
    ["every paragraph, in order", paragraphs.join(" ")],
    ["the typed words", "Last words typed at the end"],
  ]) {
    assert.ok(text.includes(expected), `${label}: ${expected}`);
  }
  const codeText = words
    .flat()
    .map((w) => w.text)
    .filter((w) => /w\d\d/.test(w))
    .join(" ");
  assert.equal(codeText, `"${codeWords.join(" ")}";`, "the long code line is wrapped onto the page, none of it cut");
  // In the editor's font and size: 24 px is 18 pt on paper.
  const paragraphHeights = words
    .flat()
    .filter((w) => w.text === "Paragraph")
    .map((w) => w.yMax - w.yMin);
  assert.ok(
    paragraphHeights.every((h) => h > 16 && h < 23),
    `paragraph word heights ${paragraphHeights}`,
  );
  const { stdout: fonts } = await run("pdffonts", [pdf]);
  assert.match(fonts, /Serif/, "the serif family chosen for the editor");

  for (const chrome of ["ファイル(F)", "編集(E)", "別名保存", "verdel", "Verdel"]) {
    assert.ok(!text.includes(chrome), `the window's "${chrome}" is not printed`);
  }

  words.forEach((onPage, index) => {
    const outside = onPage.filter(
      (w) => w.xMin < AREA.left - 1 || w.xMax > AREA.right + 1 || w.yMin < AREA.top - 1 || w.yMax > AREA.bottom + 1,
    );
    assert.deepEqual(outside, [], `page ${index + 1}: every word lies inside the page margins`);
  });

  for (let page = 1; page <= pages.length; page++) {
    const shades = await pageShades(pdf, page);
    assert.ok(shades.edgesWhite, `page ${page}: white paper at the edges`);
    assert.ok(shades.whiteShare > 0.85, `page ${page}: ${Math.round(shades.whiteShare * 100)}% near-white`);
    assert.ok(shades.darkest < 100, `page ${page}: dark text (darkest ${shades.darkest})`);
  }
}

test("print and save_pdf put the document, not the window, on white A4 pages inside the margins, in the editor's font, even with the dark theme", async () => {
  await withProfile(async (profile) => {
    writeSettingsFile(profile, {
      autoSave: false,
      appTheme: "dark",
      fontFamily: '"Yu Mincho", "YuMincho", serif',
      fontSize: 24,
    });
    const file = join(profile.files, "report.md");
    writeFileSync(file, DOCUMENT);
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      await waitFor(() => app.exec(`return document.documentElement.getAttribute("data-app-theme") === "dark";`), {
        message: "the dark theme",
      });
      await placeCaretAtEnd(app);
      await type(app, " typed at the end");
      const edited = await editorText(app);

      const printed = join(profile.files, "printed.pdf");
      await checkPrinted(
        printed,
        await printedTo(app, printed, () => app.driver.findElement(By.css('.tb-file[aria-label="印刷"]')).click()),
      );
      const saved = join(profile.files, "saved.pdf");
      await checkPrinted(saved, await printedTo(app, saved, () => chooseFromFileMenu(app, "PDF として保存…")));

      assert.equal(await editorText(app), edited);
      assert.equal((await activeTab(app)).dirty, true, "printing leaves the tab unsaved");
      assert.equal(readFileSync(file, "utf8"), DOCUMENT);
    });
  });
});

test("two print requests at once open one print dialog; a cancelled print writes nothing and takes the print root away", async () => {
  await withProfile(async (profile) => {
    await withApp({ profile }, async (app) => {
      profile.scriptDialogs({ print: [null] });
      await app.exec(`const pdf = document.querySelector('.tb-file[aria-label="PDF"]'); pdf.click(); pdf.click();`);
      await waitFor(() => profile.dialogLog().some((d) => d.kind === "print"), { message: "the print request" });
      await waitFor(async () => !(await printRootShown(app)), { message: "the print root to go" });
      await sleep(500);
      assert.equal(profile.dialogLog().filter((d) => d.kind === "print").length, 1);
      assert.deepEqual(readdirSync(profile.files), []);
      assert.equal(await printRootShown(app), false);
    });
  });
});

test("a heading is never left alone at the foot of a page", async () => {
  await withProfile(async (profile) => {
    // Sections of different lengths, so that page ends fall at every kind of place.
    const sections = Array.from({ length: 40 }, (_, s) => [
      `## Section ${s + 1}`,
      "",
      ...Array.from({ length: (s % 4) + 1 }, (_, i) => [`Text ${s + 1}.${i + 1} under the heading.`, ""]).flat(),
    ]).flat();
    const file = join(profile.files, "sections.md");
    writeFileSync(file, sections.join("\n"));
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      const pdf = join(profile.files, "sections.pdf");
      const pages = await printedTo(app, pdf, () =>
        app.driver.findElement(By.css('.tb-file[aria-label="PDF"]')).click(),
      );
      assert.ok(pages.length >= 5, `${pages.length} pages`);
      const { stdout } = await run("pdftotext", [pdf, "-"]);
      const pageEnds = stdout
        .split("\f")
        .slice(0, pages.length)
        .map(
          (page) =>
            page
              .split("\n")
              .filter((line) => line.trim() !== "")
              .at(-1) ?? "",
        );
      assert.deepEqual(
        pageEnds.filter((line) => line.startsWith("Section")),
        [],
        `the last lines of the pages: ${pageEnds.join(" | ")}`,
      );
    });
  });
});
