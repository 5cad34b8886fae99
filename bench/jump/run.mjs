// Marks on screen after a jump into a stretch the parser has not reached:
// Ctrl+End on a 10 MB document in the program's live layout, then the frames
// until the visible lines are drawn as the live view (target: within 2, with
// no frame of raw marks):
//   bench/run.sh bench/jump/run.mjs

import { Key } from "selenium-webdriver";
import { openBench } from "../lib/page-bench.mjs";
import { reportRatio } from "../lib/results.mjs";

const bench = await openBench("bench/jump/page.ts");
try {
  await bench.call("prepare", 200000);
  const counted = bench.call("framesUntilLive");
  await bench.app.driver.actions().keyDown(Key.CONTROL).sendKeys(Key.END).keyUp(Key.CONTROL).perform();
  const { frames, rawFrames, lastRaw, framesBefore } = await counted;
  console.log(
    `Ctrl+End, 10 MB: live view drawn in frame ${frames} after the caret arrived (${framesBefore} frames before it did); ` +
      `${rawFrames} frames showed raw marks`,
  );
  if (lastRaw) console.log(`  a raw line shown: ${lastRaw.slice(0, 100)}`);
  reportRatio("marks drawn within 2 frames after a jump into an unparsed region, 10 MB", frames, 2);
} finally {
  await bench.close();
}
