// Opening a large file, through the whole program, against a bare editor
// with only the Markdown language given the same text, same engine:
//   bench/run.sh bench/open/run.mjs [10|100]
// Each side runs in a fresh launch, so that the web process's peak memory
// (its resident high-water mark, reset before the measure) is its own.
// Sizes in MB; both by default.

import { mkdirSync, openSync, writeSync, closeSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { bundle, openBench, ratioLine, webProcessOf } from "../lib/page-bench.mjs";
import { reportRatio } from "../lib/results.mjs";
import { sleep } from "../../e2e/harness.mjs";

const sizes = process.argv[2] ? [Number(process.argv[2])] : [10, 100];
const data = resolve("bench/.data");
mkdirSync(data, { recursive: true });

const generator = new Function(`${await bundle("bench/open/generate.ts")}\nreturn verdelBenchBundle;`)();

// About 50 bytes a line, written in pieces so that Node never holds it all.
function writeDocument(path, megabytes) {
  const fd = openSync(path, "w");
  let piece = [];
  const flush = (last) => {
    writeSync(fd, piece.join("\n") + (last ? "" : "\n"));
    piece = [];
  };
  try {
    for (const line of generator.benchLines(megabytes * 20000)) {
      piece.push(line);
      if (piece.length === 50000) flush(false);
    }
    flush(true);
  } finally {
    closeSync(fd);
  }
}

const kib = (pid, field) =>
  Number(new RegExp(`${field}:\\s+(\\d+)`).exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]);

/**
 * Runs `prepare` then `measure` in a fresh launch; answers the time `measure`
 * gives and the web process's peak resident size above its size before
 * `prepare`.
 */
async function inFreshLaunch(prepare, measure) {
  const bench = await openBench("bench/open/page.ts");
  try {
    const web = webProcessOf(await bench.app.pid());
    if (!web) throw new Error("the web process was not found");
    const before = kib(web, "VmRSS");
    await prepare(bench);
    // Resets the high-water mark of the resident size to the size now.
    writeFileSync(`/proc/${web}/clear_refs`, "5");
    const ms = await measure(bench);
    if (typeof ms !== "number") throw new Error(ms?.error ?? "no time");
    return { ms, peakMiB: (kib(web, "VmHWM") - before) / 1024 };
  } finally {
    await bench.close();
  }
}

for (const megabytes of sizes) {
  const path = join(data, `open-${megabytes}mb.md`);
  writeDocument(path, megabytes);
  const bytes = readFileSync(path).length;
  const length = readFileSync(path, "utf8").length;
  // The program: the file is opened as a second launch asks it to.
  const program = await inFreshLaunch(
    async () => {},
    (bench) => bench.call("openInProgram", path, length),
  );
  // The bare editor is given the text: read before the measure, its size counts.
  const bare = await inFreshLaunch(
    async (bench) => {
      await bench.call("readFile", path);
      await sleep(3000);
    },
    (bench) => bench.call("openBare"),
  );
  console.log(`open ${megabytes} MB (${bytes} bytes):`);
  console.log(ratioLine("  to the first interactive frame", program.ms, bare.ms));
  console.log(
    `  web process's peak above the page before: ${program.peakMiB.toFixed(0)} MiB vs ${bare.peakMiB.toFixed(0)} MiB, ` +
      `ratio ${(program.peakMiB / bare.peakMiB).toFixed(2)}`,
  );
  reportRatio(`open a ${megabytes} MB file to the first interactive frame vs bare editor`, program.ms / bare.ms, 1.2);
  if (megabytes >= 100) {
    reportRatio(`peak memory opening a ${megabytes} MB file vs bare editor`, program.peakMiB / bare.peakMiB, 1.5);
  }
}
