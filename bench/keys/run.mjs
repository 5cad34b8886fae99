// Key press to the next painted frame, real key events through WebDriver, on
// a ~1 MB document: the program's live layout against a bare editor with only
// the Markdown language in the same page:
//   bench/run.sh bench/keys/run.mjs

import { median, openBench, ratioLine } from "../lib/page-bench.mjs";
import { reportRatio } from "../lib/results.mjs";
import { sleep } from "../../e2e/harness.mjs";

const lines = 20000;
const keys = 60;

async function typeKeys(bench, side, before) {
  await bench.call("takeLatencies");
  for (let i = 0; i < keys; i++) {
    await bench.app.driver.actions().sendKeys("x").perform();
    await sleep(150);
  }
  await sleep(1000);
  const after = (await bench.call("lengths"))[side];
  if (after !== before + keys)
    throw new Error(`${keys} keys were sent to the ${side} editor, ${after - before} landed`);
  // The first keys warm the page up.
  return (await bench.call("takeLatencies")).slice(10);
}

const bench = await openBench("bench/keys/page.ts");
try {
  const program = await typeKeys(bench, "program", await bench.call("prepareProgram", lines));
  const bare = await typeKeys(bench, "bare", await bench.call("prepareBare", lines));
  if (program.length < keys / 2 || bare.length < keys / 2) throw new Error("too few keys were timed");
  console.log(`key press to painted frame, ${program.length} and ${bare.length} keys, medians:`);
  console.log(ratioLine("  live layout vs bare editor", median(program), median(bare)));
  reportRatio(
    "key press to painted frame, real keys, live layout vs bare editor, 1 MB",
    median(program) / median(bare),
    1.5,
  );
  console.log(`  bare editor's median below 16.7 ms: ${median(bare) < 16.7}; the program's: ${median(program) < 16.7}`);
} finally {
  await bench.close();
}
