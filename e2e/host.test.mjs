import { test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { waitFor, isAlive, sleep, run, withApp, withProfile } from "./harness.mjs";

test("a Markdown file named on the command line reaches the page once", async () => {
  await withProfile(async (profile) => {
    const file = join(profile.files, "Plan.MarkDown");
    writeFileSync(file, "# Plan\n");
    await withApp({ profile, args: ["--flag", "notes.txt", file, "b.md"] }, async (app) => {
      // The workspace takes the pending file at start-up and opens it in a tab of its own.
      const active = () => app.exec(`return document.querySelector('.tab.active')?.getAttribute("title") ?? null;`);
      await waitFor(async () => (await active()) === file, { message: "the file's tab" });
      assert.deepEqual(await app.invoke("take_opened_file"), { ok: true, value: null });
      assert.equal(await app.exec(`return document.querySelectorAll(".tab").length;`), 2);
    });
  });
});

test("host failures reach the page as rejections with the exact texts", async () => {
  await withApp({}, async (app) => {
    const missing = join(app.profile.files, "missing.md");
    /** @type {[[name: string, args: object], error: string][]} */
    const cases = [
      [["read_text_file", { path: missing }], "No such file or directory (os error 2)"],
      [
        ["write_text_file", { path: join(app.profile.files, "no", "x.md"), contents: "" }],
        "No such file or directory (os error 2)",
      ],
      [["no_such_command", {}], "command no_such_command not found"],
      [["create_file", { dir: app.profile.files }], "command create_file missing required key name"],
      [
        ["read_dir_tree", { path: app.profile.files, showAll: "yes" }],
        "invalid args `showAll` for command read_dir_tree: expected a boolean",
      ],
    ];
    for (const [[name, args], text] of cases) {
      assert.deepEqual(await app.invoke(name, args), { ok: false, error: text }, name);
    }
    const bom = join(app.profile.files, "bom.md");
    writeFileSync(bom, Buffer.from([0xef, 0xbb, 0xbf, 0x61, 0x0d, 0x0a]));
    assert.deepEqual(await app.invoke("read_text_file", { path: bom }), { ok: true, value: "\ufeffa\r\n" });
  });
});

test("a second launch hands its file to the running page and exits without a window", async () => {
  await withApp({}, async (app) => {
    await app.exec(`
      window.__hostEvents = [];
      window.addEventListener("verdel-host-event", (e) => window.__hostEvents.push(e.detail));`);
    const second = await app.secondLaunch(["--x", "relative/notes.md", "other.md"]);
    assert.equal(second.status, 0, second.stderr);
    const events = await waitFor(
      async () => {
        const seen = await app.exec(`return window.__hostEvents.filter((e) => e.event === "open-file");`);
        return seen.length > 0 && seen;
      },
      { message: "the open-file event" },
    );
    // Made absolute against the folder the second launch ran in.
    assert.deepEqual(events, [{ event: "open-file", payload: join(app.profile.files, "relative/notes.md") }]);

    const bare = await app.secondLaunch([]);
    assert.equal(bare.status, 0, bare.stderr);
    await sleep(300);
    const all = await app.exec(`return window.__hostEvents.filter((e) => e.event === "open-file").length;`);
    assert.equal(all, 1, "a launch without a Markdown file emits nothing");
  });
});

test("a window whose page never answers a close request is gone about 3 seconds later", async () => {
  await withApp({}, async (app) => {
    const pid = await app.pid();
    assert.ok(isAlive(pid));
    // The page stops answering anything, then the user closes the window.
    await app.exec(`setTimeout(() => { for (;;) {} }, 50);`);
    await sleep(200);
    const ids = await run("xdotool", ["search", "--onlyvisible", "--pid", String(pid)]);
    const asked = Date.now();
    const id = ids.stdout.trim().split("\n").at(-1);
    assert.ok(id, "the program's window");
    const closed = await run("wmctrl", ["-i", "-c", id]);
    assert.equal(closed.status, 0, closed.stderr);
    await sleep(2000);
    assert.ok(isAlive(pid), "still there 2 s after the request");
    await waitFor(() => !isAlive(pid), { timeout: 6000, message: "the program to end" });
    const elapsed = Date.now() - asked;
    assert.ok(elapsed >= 2900 && elapsed < 5000, `ended after ${elapsed} ms`);
  });
});
