import { test } from "node:test";
import assert from "node:assert/strict";
import { waitFor, sleep, run, withApp } from "./harness.mjs";

const shell = (app, name, args = {}) =>
  app.driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.webkit.messageHandlers.shell.postMessage({ name: arguments[0], args: arguments[1], key: window.__verdelHostKey })
       .then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: e.message }));`,
    name,
    args,
  );

test("the view stays on the program's page and runs only the program's scripts", async () => {
  await withApp({}, async (app) => {
    const start = await app.exec("return location.href;");
    assert.match(start, /^app:\/\/verdel\//);

    await app.exec(`location.href = "file:///etc/hostname";`);
    await sleep(500);
    assert.equal(await app.exec("return location.href;"), start, "no navigation away");

    assert.equal(await app.exec(`return window.open("app://verdel/index.html");`), null, "no pop-ups");

    // The served policy refuses inline handlers, so markup can never run code.
    await app.exec(`document.body.insertAdjacentHTML("beforeend",
      '<img src="data:," onerror="window.__ran = true"><img src="nowhere.png" onerror="window.__ran = true">');`);
    await sleep(300);
    assert.equal(await app.exec("return window.__ran === true;"), false);

    // Pictures from the web and data addresses are allowed by the same policy.
    const policy = await app.exec(`return fetch("index.html").then((r) => r.headers.get("content-security-policy"));`);
    assert.match(policy, /script-src 'self'/);
    assert.match(policy, /img-src 'self' http: https: data:/);

    // Assets are served with their types, so the strict type checks let the
    // stylesheet apply.
    const types = await app.exec(`return Promise.all([...document.querySelectorAll("link[rel=stylesheet], script[src]")]
      .map((e) => fetch(e.href || e.src).then((r) => r.headers.get("content-type"))));`);
    assert.deepEqual([...new Set(types)].sort(), ["text/css", "text/javascript"]);
    const rules = await app.exec(
      `return [...document.styleSheets].filter((s) => s.href).map((s) => s.cssRules.length);`,
    );
    assert.ok(rules.length > 0 && rules.every((n) => n > 0), `rules per sheet: ${rules}`);
  });
});

test("window services answer the page", async () => {
  await withApp({}, async (app) => {
    assert.deepEqual(await shell(app, "app_version"), { ok: true, value: "0.1.0" });
    assert.deepEqual(await shell(app, "path_separator"), { ok: true, value: "/" });
    assert.deepEqual(await shell(app, "window_set_title", { title: "● notes.md - Verdel" }), { ok: true, value: null });

    const width = await app.exec("return window.innerWidth;");
    assert.deepEqual(await shell(app, "set_zoom", { factor: 1.25 }), { ok: true, value: null });
    const zoomed = await waitFor(
      async () => {
        const w = await app.exec("return window.innerWidth;");
        return w !== width && w;
      },
      { message: "the zoom to apply" },
    );
    assert.ok(Math.abs(width / zoomed - 1.25) < 0.02, `${width} / ${zoomed}`);
    assert.deepEqual(await shell(app, "set_zoom", { factor: 1 }), { ok: true, value: null });

    await app.exec(`window.__resized = 0; window.addEventListener("verdel-host-event",
      (e) => { if (e.detail.event === "window-resized") window.__resized++; });`);
    assert.deepEqual(await shell(app, "window_is_maximized"), { ok: true, value: false });
    await shell(app, "window_toggle_maximize");
    await waitFor(async () => (await shell(app, "window_is_maximized")).value === true, { message: "maximised" });
    await waitFor(() => app.exec("return window.__resized > 0;"), { message: "a resized event" });
    await shell(app, "window_toggle_maximize");
    await waitFor(async () => (await shell(app, "window_is_maximized")).value === false, { message: "restored" });

    assert.deepEqual(await shell(app, "set_zoom", { factor: -1 }), { ok: false, error: "invalid zoom factor" });
    // Arguments are checked against each service's parameters before it runs.
    for (const [name, args, error] of /** @type {[name: string, args: object, error: string][]} */ ([
      ["window_set_title", { title: 5 }, "invalid args `title` for shell service window_set_title: expected a string"],
      ["set_zoom", { factor: "2" }, "invalid args `factor` for shell service set_zoom: expected a number"],
      ["set_zoom", {}, "shell service set_zoom missing required key factor"],
      ["set_crash_notice", { title: "t" }, "shell service set_crash_notice missing required key message"],
      [
        "dialog_open",
        { directory: "yes" },
        "invalid args `directory` for shell service dialog_open: expected a boolean",
      ],
      [
        "dialog_message",
        { message: "m", buttons: ["Yes", 2] },
        "invalid args `buttons` for shell service dialog_message: expected a string or an array of strings",
      ],
    ])) {
      assert.deepEqual(await shell(app, name, args), { ok: false, error }, name);
    }
    assert.deepEqual(await shell(app, "no_such_service"), {
      ok: false,
      error: "unknown shell service: no_such_service",
    });
  });
});

test("the frameless window is resized from its edges and corners", async () => {
  await withApp({}, async (app) => {
    const pid = await app.pid();
    const ids = await waitFor(
      async () => (await run("xdotool", ["search", "--pid", String(pid), "--name", "Verdel"])).stdout.trim(),
      { message: "the window" },
    );
    const id = ids.split("\n").at(-1);
    const geometry = async () => {
      const out = (await run("xdotool", ["getwindowgeometry", "--shell", id])).stdout;
      return Object.fromEntries(
        out
          .trim()
          .split("\n")
          .map((l) => l.split("="))
          .map(([k, v]) => [k, Number(v)]),
      );
    };
    const before = await geometry();
    assert.deepEqual([before.WIDTH, before.HEIGHT], [1200, 800]);
    const drag = async (x, y, dx, dy) => {
      for (const step of [
        ["mousemove", String(x), String(y)],
        ["mousedown", "1"],
        ["mousemove", String(x + dx / 2), String(y + dy / 2)],
        ["mousemove", String(x + dx), String(y + dy)],
        ["mouseup", "1"],
      ]) {
        await run("xdotool", step);
        await sleep(100);
      }
    };
    // The bottom-right corner: both sides grow.
    await drag(before.X + before.WIDTH - 2, before.Y + before.HEIGHT - 2, 120, 60);
    const grown = await waitFor(
      async () => {
        const g = await geometry();
        return g.WIDTH !== before.WIDTH && g;
      },
      { message: "the window to grow" },
    );
    assert.ok(Math.abs(grown.WIDTH - 1320) <= 4 && Math.abs(grown.HEIGHT - 860) <= 4, JSON.stringify(grown));
    // The minimum size holds when dragged far inwards from the right edge.
    await drag(grown.X + grown.WIDTH - 2, grown.Y + 300, -1000, 0);
    const shrunk = await waitFor(
      async () => {
        const g = await geometry();
        return g.WIDTH !== grown.WIDTH && g;
      },
      { message: "the window to shrink" },
    );
    assert.equal(shrunk.WIDTH, 720);
  });
});
