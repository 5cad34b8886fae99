import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, writeFileSync, existsSync, mkdirSync } from "node:fs";
import { join, relative } from "node:path";
import { run, waitFor, BINARY, isAlive, withApp, withProfile } from "./harness.mjs";
import { editorText, placeCaretAtEnd, type, waitForActiveFile, windowTitle } from "./workspace-helpers.mjs";

/** The web processes below the program's process. */
async function webProcesses(app) {
  const pid = await app.pid();
  const rows = (await run("ps", ["-eo", "pid=,ppid=,comm="])).stdout
    .trim()
    .split("\n")
    .map((line) => line.trim().split(/\s+/))
    .map(([p, parent, comm]) => ({ pid: Number(p), parent: Number(parent), comm }));
  const below = new Set([pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const row of rows) {
      if (!below.has(row.pid) && below.has(row.parent)) {
        below.add(row.pid);
        grew = true;
      }
    }
  }
  return rows.filter((row) => below.has(row.pid) && row.comm.startsWith("WebKitWebProces")).map((row) => row.pid);
}

async function crashThePage(app) {
  const before = await webProcesses(app);
  assert.ok(before.length > 0, "a web process runs");
  for (const pid of before) process.kill(pid, "SIGKILL");
  return before;
}

test("only the program's top frame is answered; a frame inside the page gets nothing", async () => {
  await withApp({}, async (app) => {
    const secret = join(app.profile.files, "secret.md");
    writeFileSync(secret, "private text");
    assert.deepEqual(await app.invoke("read_text_file", { path: secret }), { ok: true, value: "private text" });

    await app.exec(`const frame = document.createElement("iframe");
      frame.id = "probe"; frame.setAttribute("sandbox", "allow-scripts"); frame.srcdoc = "<p>frame</p>";
      document.body.append(frame);`);
    const frame = await waitFor(() => app.driver.findElement({ css: "#probe" }), { message: "the frame" });
    await app.driver.switchTo().frame(frame);
    try {
      const answer = await app.driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         let key;
         try { key = window.top.__verdelHostKey; } catch { key = "unreadable"; }
         const handler = window.webkit?.messageHandlers?.invoke;
         if (!handler) { done({ key, answer: "no handler" }); return; }
         handler.postMessage({ name: "read_text_file", args: { path: arguments[0] }, key })
           .then((value) => done({ key, answer: value }), (e) => done({ key, answer: "refused: " + e.message }));`,
        secret,
      );
      assert.notEqual(answer.answer, "private text");
      assert.equal(answer.key, "unreadable");
    } finally {
      await app.driver.switchTo().defaultContent();
    }
    const unkeyed = await app.exec(
      `return window.webkit.messageHandlers.invoke
      .postMessage({ name: "read_text_file", args: { path: arguments[0] } }).then(() => "answered", (e) => e.message);`,
      secret,
    );
    assert.equal(unkeyed, "request refused");
  });
});

test("a lone surrogate in the text is saved as U+FFFD instead of failing the save", async () => {
  await withApp({}, async (app) => {
    const file = join(app.profile.files, "odd.md");
    const answer = await app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const contents = "a" + String.fromCharCode(0xd800) + "b" + String.fromCharCode(0xdc00) + "\\u{1F600}";
       window.webkit.messageHandlers.invoke
         .postMessage({ name: "write_text_file", args: { path: arguments[0], contents }, key: window.__verdelHostKey })
         .then(() => done("ok"), (e) => done(e.message));`,
      file,
    );
    assert.equal(answer, "ok");
    assert.equal(readFileSync(file, "utf8"), "a\uFFFDb\uFFFD\u{1F600}");
  });
});

test("paths from the command line are made absolute against the launching folder", async () => {
  await withProfile(async (profile) => {
    const first = join(profile.files, "n.md");
    const second = join(profile.files, "second.md");
    writeFileSync(first, "first\n");
    writeFileSync(second, "second\n");
    // The driver starts the program in this process's folder.
    await withApp({ profile, args: [relative(process.cwd(), first)] }, async (app) => {
      await waitForActiveFile(app, first);
      const launched = await app.secondLaunch(["./second.md"], profile.files);
      assert.equal(launched.status, 0);
      await waitForActiveFile(app, second);
      await waitFor(
        () =>
          existsSync(join(profile.appData, "session.json")) &&
          JSON.parse(readFileSync(join(profile.appData, "session.json"), "utf8")).tabs.some((t) => t.path === second),
        {
          message: "the session to name the absolute path",
        },
      );
      const stored = JSON.parse(readFileSync(join(profile.appData, "session.json"), "utf8"));
      assert.ok(
        stored.tabs.every((t) => t.path === null || t.path.startsWith("/")),
        JSON.stringify(stored.tabs),
      );
    });
  });
});

test("a second launch with a file name that is not UTF-8 hands it over and ends well", async () => {
  await withApp({}, async (app) => {
    await app.exec(`window.__opened = [];
      window.addEventListener("verdel-host-event", (e) => { if (e.detail.event === "open-file") window.__opened.push(e.detail.payload); });`);
    const launched = await run("bash", ["-c", `exec "$0" "$(printf 'caf\\351.md')"`, BINARY], {
      env: app.profile.env,
      cwd: app.profile.files,
      timeout: 20000,
    });
    assert.equal(launched.status, 0, launched.stderr);
    const opened = await waitFor(async () => (await app.exec(`return window.__opened;`))[0], { message: "open-file" });
    assert.equal(opened, join(app.profile.files, "caf\uFFFD.md"));
    assert.ok(isAlive(await app.pid()));
  });
});

test("a named pipe called x.md is refused with a message and the window keeps answering", async () => {
  await withProfile(async (profile) => {
    const pipe = join(profile.files, "pipe.md");
    assert.equal((await run("mkfifo", [pipe])).status, 0);
    profile.scriptDialogs({ message: ["OK"] });
    await withApp({ profile, args: [pipe] }, async (app) => {
      const box = await waitFor(() => profile.dialogLog().find((d) => d.kind === "message")?.request, {
        timeout: 20000,
        message: "the error box",
      });
      assert.match(box.message, /通常のファイルではありません/);
      assert.deepEqual(await app.invoke("read_text_file", { path: pipe }), {
        ok: false,
        error: "通常のファイルではありません",
      });
    });
  });
});

test("the program starts alone when its lock file cannot be opened", async () => {
  await withProfile(async (profile) => {
    // A folder where the lock file should be: it cannot be opened.
    mkdirSync(join(profile.appData, "instance.lock"), { recursive: true });
    await withApp({ profile }, async (app) => {
      assert.deepEqual(await app.invoke("take_opened_file"), { ok: true, value: null });
    });
  });
});

// The automation session ends with the page's web process, so what follows
// a crash is watched from outside: the window's title, which the page sets
// when it starts, and the dialogs the host asks for.
test("a crashed page is reloaded with its unsaved text; a second crash within a minute asks", async () => {
  await withApp({}, async (app) => {
    const pid = await app.pid();
    const windowId = async () =>
      (await run("wmctrl", ["-l", "-p"])).stdout
        .split("\n")
        .find((l) => l.split(/\s+/)[2] === String(pid))
        ?.split(/\s+/)[0];
    const mark = async () => {
      const id = await windowId();
      assert.ok(id, "the program's window");
      return run("wmctrl", ["-i", "-r", id, "-N", "crashed"]);
    };
    await placeCaretAtEnd(app);
    await type(app, "kept across the crash");
    const session = join(app.profile.appData, "session.json");
    await waitFor(() => existsSync(session) && readFileSync(session, "utf8").includes("kept across the crash"), {
      message: "the session to hold the text",
    });
    const title = await windowTitle(app);
    assert.ok(title !== null, "the program's window");
    assert.match(title, /●/, "the title shows unsaved text");

    await mark();
    await crashThePage(app);
    // The reloaded page restores the session: the unsaved tab names the window again.
    await waitFor(async () => (await windowTitle(app)) === title, { timeout: 30000, message: "the page back" });
    assert.ok(!app.profile.dialogLog().some((d) => d.kind === "message"), "no question after one crash");

    app.profile.scriptDialogs({ message: ["再読み込み", "終了"] });
    await mark();
    await crashThePage(app);
    await waitFor(() => app.profile.dialogLog().some((d) => d.kind === "message"), {
      timeout: 30000,
      message: "the question",
    });
    const asked = app.profile.dialogLog().find((d) => d.kind === "message").request;
    assert.equal(asked.kind, "error");
    assert.deepEqual(asked.buttons, ["再読み込み", "終了"]);
    assert.match(asked.message, /1 分以内に 2 度/);
    await waitFor(async () => (await windowTitle(app)) === title, { timeout: 30000, message: "the page back again" });

    // Answered with "quit", the program ends; the text stays in the session.
    await crashThePage(app);
    await waitFor(() => !isAlive(pid), { timeout: 30000, message: "the program to end" });
    assert.match(readFileSync(session, "utf8"), /kept across the crash/);
  });
});

test("a file streams to the page once per ticket, whole and decoded across its pieces", async () => {
  await withApp({}, async (app) => {
    // Multi-byte characters fall across the pieces the stream is cut into.
    const text = "\ufeff" + "あ😀é\r\n".repeat(300000);
    const file = join(app.profile.files, "big.md");
    writeFileSync(file, text);
    const fetched = await app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const shell = (name, args) => window.webkit.messageHandlers.shell.postMessage({ name, args, key: window.__verdelHostKey });
       const bytes = async (url) => { try { return (await (await fetch(url)).arrayBuffer()).byteLength; } catch { return "refused"; } };
       (async () => {
         const { url, size } = await shell("open_read", { path: arguments[0] });
         const first = await bytes(url);
         const again = await bytes(url);
         const guessed = await bytes(url.replace(/[0-9a-f]$/, (d) => (d === "0" ? "1" : "0")));
         const missing = await shell("open_read", { path: arguments[0] + ".gone" }).then(() => "opened", (e) => e.message);
         return { size, first, again, guessed, missing };
       })().then(done, (e) => done(String(e)));`,
      file,
    );
    const size = Buffer.byteLength(text);
    assert.deepEqual(fetched, {
      size,
      first: size,
      again: "refused",
      guessed: "refused",
      missing: "No such file or directory (os error 2)",
    });

    assert.equal((await app.secondLaunch([file])).status, 0);
    await waitForActiveFile(app, file);
    const shown = await editorText(app);
    assert.ok(shown === text.slice(1).replace(/\r\n/g, "\n"), "the editor shows the file's text");
  });
});
