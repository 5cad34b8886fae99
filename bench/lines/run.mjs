// A 20 MB file of one line (Markdown prose with marks, no line break),
// opened in the program as a second launch asks for it:
//   bench/run.sh bench/lines/run.mjs
//
// Keystrokes: real keys through WebDriver into the program's main pane,
// each timed from its event's time stamp to the task after the next painted
// frame, against bare editors given the same text with the caret at the
// same place, medians compared. A key to the frame is the measure fair to
// both sides: it counts whatever a key costs before the screen shows it,
// wherever that work runs (the dispatch, the workspace and the status bar
// after it, the layout of the line, a parse that must end before the next
// frame), where timing the dispatch and a layout would leave some of it out.
//  - Against a bare editor with no language and no wrapping (what the
//    program falls back to): laid over the main pane in the same page,
//    blocks of keys alternate between the two sides, so that the machine's
//    load weighs on both alike. Each block waits until the work the program
//    does after a pause in typing (the session and the automatic save) is
//    over, so that it is not timed on the bare editor's keys; its longest
//    frame is printed on its own.
//  - Against a bare editor with only the Markdown language: it stalls on
//    this text, so it runs in a fresh launch of its own, with a limit on its
//    creation and first keystroke; at the limit the launch is killed and the
//    ratio is reported as an upper bound, the program's median key over the
//    limit.
// The window keeps answering: a press on a menu title until the menu is
// painted open, and a press on a tab until the pane shows its text, while
// the 20 MB line is shown (or switched to or from) against the same with
// small files.

import { closeSync, mkdirSync, openSync, readFileSync, writeFileSync, writeSync } from "node:fs";
import { join, resolve } from "node:path";
import { Key } from "selenium-webdriver";
import { median, openBench, ratioLine, webProcessOf } from "../lib/page-bench.mjs";
import { reportRatio } from "../lib/results.mjs";
import { isAlive, sleep, waitFor } from "../../e2e/harness.mjs";

const megabytes = 20;
const keys = 40;
const blockKeys = 5;
const pauseMs = 3000;
const warmUp = 5;
const rounds = 6;
const limitSeconds = 60;

const phrases = [
  (n) => `Sentence ${n} has **strong words**, *emphasis* and \`inline code\` in it. `,
  (n) => `A [link to item ${n}](https://example.com/items/${n}) sits beside ~~struck~~ text. `,
  (n) => `日本語の文 ${n} も少し混ぜておきます。 `,
  () => "Then plain prose goes on for a while, as the sentences of a paragraph do. ",
];

// Written in pieces so that Node never holds it all; no line break anywhere.
function writeOneLine(path) {
  const fd = openSync(path, "w");
  try {
    let bytes = 0;
    for (let n = 0; bytes < megabytes << 20; n++) {
      const piece = phrases.map((phrase) => phrase(n)).join("");
      bytes += writeSync(fd, piece);
    }
  } finally {
    closeSync(fd);
  }
}

/** Settles with `promise`, or with `late` after `ms`; a promise left behind never throws. */
const late = Symbol("late");
async function within(promise, ms) {
  promise.catch(() => {});
  let timer;
  const limit = new Promise((done) => (timer = setTimeout(() => done(late), Math.max(0, ms))));
  try {
    return await Promise.race([promise, limit]);
  } finally {
    clearTimeout(timer);
  }
}

async function pressUntilShown(bench, element, expect) {
  await expect();
  await element.click();
  return waitFor(
    async () => {
      const got = await bench.call("takePressLatencies");
      return got.length ? got[0] : null;
    },
    { timeout: 120000, message: "the press's outcome on the screen" },
  );
}

async function closeMenu(bench) {
  await bench.app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(() => bench.app.exec(`return !document.querySelector(".menubar .menu-popup");`), {
    timeout: 60000,
    message: "the menu to close",
  });
}

/** Menu opens and tab switches, with the 20 MB line and with small files. */
async function measureAnswers(bench, files) {
  const tab = (file) => bench.app.driver.findElement({ css: `.tab[title=${JSON.stringify(file.path)}]` });
  const menuTitle = () => bench.app.driver.findElement({ css: ".menubar-title" });
  const toTab = (file) => pressUntilShown(bench, tab(file), () => bench.call("expectText", file.length));
  const openMenu = async () => {
    await sleep(300);
    const ms = await pressUntilShown(bench, await menuTitle(), () => bench.call("expectMenu"));
    await closeMenu(bench);
    return ms;
  };
  const times = { menuHuge: [], menuSmall: [], switchHuge: [], switchSmall: [], fromHuge: [], toHuge: [] };
  // Each round starts and ends with the 20 MB line shown.
  for (let round = 0; round < rounds; round++) {
    times.fromHuge.push(await toTab(files.small));
    times.menuSmall.push(await openMenu());
    times.switchSmall.push(await toTab(files.other));
    times.switchSmall.push(await toTab(files.small));
    times.toHuge.push(await toTab(files.huge));
    times.menuHuge.push(await openMenu());
  }
  times.switchHuge = [...times.fromHuge, ...times.toHuge];
  return times;
}

/**
 * Keys in blocks alternating between the program's pane and a bare editor
 * with no language. Within a block the keys come as a steady typist's; each
 * block starts once the work the previous one left behind (the session and
 * the automatic save, which wait for a pause) is over, and that work's
 * longest frame is recorded on its own.
 */
async function measureKeysAgainstPlain(bench, path, anchor) {
  await bench.call("readFile", path);
  await bench.call("makeBare", "plain", anchor);
  const before = await bench.call("lengths");
  await bench.call("focusSide", "program", anchor);
  const latencies = { program: [], bare: [] };
  const pauses = { program: [], bare: [] };
  for (let block = 0; block < keys / blockKeys; block++) {
    for (const side of ["program", "bare"]) {
      await bench.call("focusSide", side);
      await sleep(pauseMs);
      await bench.call("takeKeyLatencies");
      for (let i = 0; i < blockKeys; i++) {
        await bench.app.driver.actions().sendKeys("x").perform();
        await sleep(250);
      }
      await bench.call("watchFrames");
      await sleep(pauseMs);
      const got = (await bench.call("takeKeyLatencies"))[side];
      if (got.length !== blockKeys) throw new Error(`${blockKeys} keys were sent, ${got.length} were timed`);
      // The first block warms the page up.
      if (block > 0) latencies[side].push(...got);
      pauses[side].push(await bench.call("longestFrame"));
    }
  }
  const after = await bench.call("lengths");
  for (const side of ["program", "bare"]) {
    if (after[side] !== before[side] + keys)
      throw new Error(`${keys} keys were sent to the ${side} editor, ${after[side] - before[side]} landed`);
  }
  return { latencies, pauses };
}

/**
 * Keys into a bare editor with only the Markdown language, in a fresh launch;
 * null when its creation and first keystroke do not end within the limit.
 */
async function measureKeysInBareMarkdown(path, anchor) {
  const bench = await openBench("bench/lines/page.ts");
  const web = webProcessOf(await bench.app.pid());
  try {
    await bench.call("readFile", path);
    const start = Date.now();
    const left = () => start + limitSeconds * 1000 - Date.now();
    const typed = [];
    for (let i = 0; i <= keys; i++) {
      const key = async () => {
        if (i === 0) {
          await bench.call("makeBare", "markdown", anchor);
          await bench.call("focusSide", "bare");
        }
        await bench.app.driver.actions().sendKeys("x").perform();
        return waitFor(
          async () => {
            const got = (await bench.call("takeKeyLatencies")).bare;
            return got.length ? got[0] : null;
          },
          { timeout: limitSeconds * 1000, message: "the key's frame" },
        );
      };
      // The first key has what is left of the limit; each later one the whole limit.
      const ms = await within(key(), i === 0 ? left() : limitSeconds * 1000);
      if (ms === late) return null;
      typed.push(ms);
      await sleep(150);
    }
    return typed.slice(1 + warmUp);
  } finally {
    await bench.close();
    // A page stuck in a parse may outlive the program that held it.
    if (web && isAlive(web)) process.kill(web, "SIGKILL");
  }
}

const data = resolve("bench/.data");
mkdirSync(data, { recursive: true });
const hugePath = join(data, `one-line-${megabytes}mb.md`);
writeOneLine(hugePath);
const hugeLength = readFileSync(hugePath, "utf8").length;
const anchor = Math.floor(hugeLength / 2);

const bench = await openBench("bench/lines/page.ts");
let program;
try {
  const small = (name, text) => {
    const path = join(bench.app.profile.files, name);
    writeFileSync(path, text);
    return { path, length: text.length };
  };
  const files = {
    small: small("small.md", "# Small\n\nA small file with **strong** words and a [link](https://example.com).\n"),
    other: small("other.md", "# Other\n\n- one\n- two\n"),
    huge: { path: hugePath, length: hugeLength },
  };
  for (const file of [files.small, files.other, files.huge]) {
    const launched = await bench.app.secondLaunch([file.path]);
    if (launched.status !== 0) throw new Error(`the second launch failed: ${launched.stderr}`);
    await waitFor(async () => (await bench.call("shown")).length === file.length, {
      timeout: 300000,
      message: `${file.path} in the main pane`,
    });
  }
  if (!(await bench.call("shown")).notice) throw new Error("the 20 MB line opened without the long-line notice");

  const answers = await measureAnswers(bench, files);
  console.log(`with a ${megabytes} MB single-line file, ${rounds} rounds, medians:`);
  console.log(
    ratioLine("  press on a menu title to the menu painted", median(answers.menuHuge), median(answers.menuSmall)),
  );
  console.log(
    ratioLine("  press on a tab to its text painted", median(answers.switchHuge), median(answers.switchSmall)),
  );
  console.log(
    `    of which from the 20 MB tab ${median(answers.fromHuge).toFixed(0)} ms, ` +
      `to it ${median(answers.toHuge).toFixed(0)} ms`,
  );
  reportRatio(
    `menu opens while a ${megabytes} MB single-line file is shown vs a small file`,
    median(answers.menuHuge) / median(answers.menuSmall),
    2,
  );
  reportRatio(
    `tab switch to or from a ${megabytes} MB single-line file vs between small files`,
    median(answers.switchHuge) / median(answers.switchSmall),
    2,
  );

  const typed = await measureKeysAgainstPlain(bench, hugePath, anchor);
  const { latencies, pauses } = typed;
  program = median(latencies.program);
  console.log(
    `key press to painted frame, ${latencies.program.length} keys a side, in blocks of ${blockKeys}, medians:`,
  );
  console.log(ratioLine("  program vs bare editor without language or wrapping", program, median(latencies.bare)));
  console.log(
    `  longest frame in the ${pauseMs / 1000} s after a block, median of blocks: ` +
      `${median(pauses.program).toFixed(0)} ms vs ${median(pauses.bare).toFixed(0)} ms, ` +
      `worst ${Math.max(...pauses.program).toFixed(0)} ms vs ${Math.max(...pauses.bare).toFixed(0)} ms`,
  );
  reportRatio(
    `keystroke on a ${megabytes} MB single-line file vs bare editor without language or wrapping`,
    program / median(latencies.bare),
    2,
  );
} finally {
  await bench.close();
}

const markdownKeys = await measureKeysInBareMarkdown(hugePath, anchor);
const measure = `keystroke on a ${megabytes} MB single-line file vs bare Markdown editor`;
if (markdownKeys) {
  console.log(ratioLine("  program vs bare editor with only the Markdown language", program, median(markdownKeys)));
  reportRatio(measure, program / median(markdownKeys), 2);
} else {
  console.log(
    `  bare editor with only the Markdown language: no first keystroke painted within ${limitSeconds} s of its creation`,
  );
  reportRatio(measure, program / (limitSeconds * 1000), 2, {
    upperBound: `bare editor did not finish in ${limitSeconds} s`,
  });
}
