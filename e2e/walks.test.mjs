import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { withApp } from "./harness.mjs";

test("a folder walk runs beside the page, which keeps being answered", async () => {
  await withApp({}, async (app) => {
    const root = join(app.profile.files, "tree");
    // Lines with letters beyond ASCII take the full lower-casing path, so the walk lasts.
    const line = "ÉTUDE des notes — 日本語の文章で検索語を含まない行 NEEDL-ESS? no: needl e\n";
    const body = line.repeat(400);
    for (let d = 0; d < 40; d++) {
      const dir = join(root, `folder-${d}`);
      mkdirSync(dir, { recursive: true });
      for (let f = 0; f < 100; f++) writeFileSync(join(dir, `note-${f}.md`), body);
    }
    writeFileSync(join(root, "folder-7", "needle.md"), "first\n  The Needle is here  \n");
    const probe = join(app.profile.files, "probe.md");
    writeFileSync(probe, "x");

    const result = await app.driver.executeAsyncScript(
      `const [dir, probe, done] = arguments;
       const send = (name, args) => window.webkit.messageHandlers.invoke.postMessage({ name, args, key: window.__verdelHostKey });
       const started = performance.now();
       let walkDone = 0;
       const walk = send("search_dir", { dir, query: "needle" }).then((hits) => { walkDone = performance.now(); return hits; });
       const answered = [];
       (async () => {
         while (!walkDone) {
           const t = performance.now();
           await send("read_text_file", { path: probe });
           answered.push({ at: performance.now() - started, took: performance.now() - t });
         }
       })();
       walk.then((hits) => done({ hits, walkMs: walkDone - started, answered }), (e) => done({ error: e.message }));`,
      root,
      probe,
    );
    assert.equal(result.error, undefined);
    assert.deepEqual(result.hits, [
      { path: join(root, "folder-7", "needle.md"), name: "needle.md", line: 2, text: "The Needle is here" },
    ]);
    const during = result.answered.filter((a) => a.at < result.walkMs);
    assert.ok(during.length >= 3, `only ${during.length} answers during a ${result.walkMs.toFixed(0)} ms walk`);
    assert.ok(Math.max(...during.map((a) => a.took)) < result.walkMs / 2, "answers did not wait for the walk");
  });
});
