// Starts the real program under WebKitWebDriver with private XDG folders and
// scripted native dialogs, and drives its main view.
//
// The suite itself runs inside one X server, one D-Bus session and one window
// manager (see e2e/run.sh); every launch gets folders of its own.

import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, writeFileSync, readFileSync, existsSync, rmSync } from "node:fs";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { Builder } from "selenium-webdriver";

/** @typedef {ReturnType<typeof makeProfile>} Profile */
/** @typedef {NonNullable<Parameters<typeof launch>[0]>} LaunchOptions */
/** @typedef {Awaited<ReturnType<typeof launch>>} App */

export const BINARY = resolve(process.env.VERDEL_BINARY ?? "build/verdel");

function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = /** @type {import("node:net").AddressInfo} */ (server.address());
      server.close(() => done(port));
    });
  });
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function waitFor(check, { timeout = 10000, interval = 50, message = "condition" } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    try {
      last = await check();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${message} (last: ${last})`);
}

/** A private home with XDG folders; survives restarts of the program. */
export function makeProfile() {
  const root = mkdtempSync(join(tmpdir(), "verdel-e2e-"));
  const dirs = {
    root,
    home: join(root, "home"),
    data: join(root, "data"),
    config: join(root, "config"),
    cache: join(root, "cache"),
    runtime: join(root, "runtime"),
    documents: join(root, "home", "Documents"),
    files: join(root, "files"),
    dialogScript: join(root, "dialogs.json"),
  };
  for (const dir of [dirs.home, dirs.data, dirs.config, dirs.cache, dirs.runtime, dirs.documents, dirs.files]) {
    mkdirSync(dir, { recursive: true, mode: 0o700 });
  }
  writeFileSync(join(dirs.config, "user-dirs.dirs"), `XDG_DOCUMENTS_DIR="$HOME/Documents"\n`);
  writeFileSync(dirs.dialogScript, "{}");
  return {
    ...dirs,
    appData: join(dirs.data, "app.verdel.desktop"),
    /** @type {NodeJS.ProcessEnv} */
    env: {
      ...process.env,
      HOME: dirs.home,
      XDG_DATA_HOME: dirs.data,
      XDG_CONFIG_HOME: dirs.config,
      XDG_CACHE_HOME: dirs.cache,
      XDG_RUNTIME_DIR: dirs.runtime,
      VERDEL_DIALOG_SCRIPT: dirs.dialogScript,
      WEBKIT_DISABLE_DMABUF_RENDERER: "1",
      GTK_A11Y: "none",
      NO_AT_BRIDGE: "1",
    },
    /** Sets the answers the next native dialogs give, by kind. */
    scriptDialogs(answers) {
      writeFileSync(dirs.dialogScript, JSON.stringify(answers));
    },
    /** The dialogs the program asked for so far. */
    dialogLog() {
      const log = dirs.dialogScript + ".log";
      if (!existsSync(log)) return [];
      return readFileSync(log, "utf8")
        .trim()
        .split("\n")
        .filter(Boolean)
        .map((l) => JSON.parse(l));
    },
    remove() {
      // The web engine's helper processes may still be writing as they go;
      // a folder they keep alive is left behind rather than failing the test.
      try {
        rmSync(root, { recursive: true, force: true, maxRetries: 50, retryDelay: 200 });
      } catch (error) {
        console.error(`left behind: ${root} (${/** @type {Error} */ (error).message})`);
      }
    },
  };
}

/**
 * Sets the web view's zoom back to 1: the driver places pointer actions as if
 * the view were at 100 %, and the page sets its start-up zoom on every load.
 */
export async function resetViewZoom(app) {
  const refused = await app.driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.webkit.messageHandlers.shell.postMessage({ name: "set_zoom", args: { factor: 1 }, key: window.__verdelHostKey })
       .then(() => requestAnimationFrame(() => done(null)), (e) => done(String(e)));`,
  );
  if (refused) throw new Error(`the web view's zoom could not be reset: ${refused}`);
}

/**
 * Makes every driver command but a script fail after `ms` when the driver has
 * not answered it: an input event the engine never finishes would otherwise
 * hold the whole suite. Scripts have the driver's own script timeout.
 */
function answerWithin(driver, ms) {
  const execute = driver.execute.bind(driver);
  driver.execute = (command) => {
    const name = command.getName();
    if (name === "executeScript" || name === "executeAsyncScript") return execute(command);
    let timer;
    const late = new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`the driver did not answer ${name} within ${ms / 1000} s`)), ms);
    });
    return Promise.race([execute(command), late]).finally(() => clearTimeout(timer));
  };
}

/** Whether something accepts connections on the port. */
function listening(port) {
  return new Promise((ok) => {
    // Probed by connecting: a probe that bound the port itself could take
    // it from the driver in the instant the driver binds it.
    const probe = connect(port, "127.0.0.1");
    probe.once("connect", () => {
      probe.destroy();
      ok(true);
    });
    probe.once("error", () => ok(false));
  });
}

/**
 * Starts WebKitWebDriver on a free port and waits until it listens. A driver
 * that ends first (its port taken meanwhile) is started again on another.
 * @param {NodeJS.ProcessEnv} env
 */
async function startDriver(env) {
  for (let attempt = 1; ; attempt++) {
    const port = await freePort();
    const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "ignore", "pipe"] });
    let log = "";
    driverProcess.stderr.on("data", (d) => (log += d));
    let exited = false;
    const driverExit = new Promise((r) =>
      driverProcess.once("exit", () => {
        exited = true;
        r(undefined);
      }),
    );
    await waitFor(async () => exited || (await listening(port)), {
      timeout: 30000,
      message: "WebKitWebDriver to listen",
    });
    if (!exited) return { port, driverProcess, driverExit, driverLog: () => log };
    if (attempt === 3) throw new Error(`WebKitWebDriver ended before it listened\n${log}`);
  }
}

/**
 * Starts the program (through WebKitWebDriver) and waits for its page.
 *
 * The driver places pointer actions as if the web view were at 100 %, so once
 * the page is up its start-up zoom is set back to 1, unless `keepViewZoom`.
 * @param {{ profile?: Profile, args?: string[], ready?: string | null, keepViewZoom?: boolean }} [options]
 */
export async function launch({ profile = makeProfile(), args = [], ready = "#root > *", keepViewZoom = false } = {}) {
  const { port, driverProcess, driverExit, driverLog } = await startDriver(profile.env);

  const session = new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({
      browserName: "verdel",
      "webkitgtk:browserOptions": { binary: BINARY, args: ["--automation", ...args] },
    })
    .build();
  // A session that never comes up fails the test instead of hanging it.
  let timer;
  const driver = await Promise.race([
    session,
    new Promise((_, fail) => {
      timer = setTimeout(() => {
        driverProcess.kill();
        fail(new Error(`no automation session after 60 s\n${driverLog()}`));
      }, 60000);
    }),
  ]).finally(() => clearTimeout(timer));
  answerWithin(driver, 120000);

  const app = {
    profile,
    driver,
    /** The program's process id (the driver's child). */
    async pid() {
      const out = await run("pgrep", ["-P", String(driverProcess.pid)]);
      return Number(out.stdout.trim().split("\n")[0]);
    },
    exec(script, ...args) {
      return driver.executeScript(script, ...args);
    },
    /** Runs a host command from the page; answers {ok, value} or {ok:false, error}. */
    invoke(name, args = {}) {
      return driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         window.webkit.messageHandlers.invoke.postMessage({ name: arguments[0], args: arguments[1], key: window.__verdelHostKey })
           .then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: e instanceof Error ? e.message : String(e) }));`,
        name,
        args,
      );
    },
    /** Starts a second launch of the program with the same folders. */
    secondLaunch(extraArgs = [], cwd = profile.files) {
      return run(BINARY, extraArgs, { env: profile.env, cwd, timeout: 20000 });
    },
    /** Ends the session and the program; never hangs on a program that stopped answering. */
    async quit() {
      const pid = await app.pid().catch(() => 0);
      // The window may already be gone, or the session may not answer (a
      // minimised window, a page stuck in a loop): give it a few seconds.
      let timer;
      await Promise.race([driver.quit().catch(() => {}), new Promise((done) => (timer = setTimeout(done, 8000)))]);
      clearTimeout(timer);
      if (pid) {
        try {
          process.kill(pid, "SIGKILL");
        } catch {
          // it ended by itself
        }
      }
      driverProcess.kill();
      await driverExit;
    },
    get driverLog() {
      return driverLog();
    },
  };
  if (ready) {
    await waitFor(async () => await app.exec(`return !!document.querySelector(arguments[0]);`, ready), {
      timeout: 20000,
      message: `the page (${ready})`,
    });
    if (!keepViewZoom) await resetViewZoom(app);
  }
  return app;
}

/**
 * Runs `body`, then `teardown`, whatever happened. A failing body is what the
 * test reports: a teardown that fails after it is logged, never thrown in
 * its place.
 * @template T
 * @param {() => Promise<T>} body
 * @param {() => Promise<void> | void} teardown
 * @returns {Promise<T>}
 */
export async function settle(body, teardown) {
  let result;
  try {
    result = await body();
  } catch (error) {
    try {
      await teardown();
    } catch (teardownError) {
      console.error("the teardown failed too:", teardownError);
    }
    throw error;
  }
  await teardown();
  return result;
}

/**
 * Runs `body` with a private profile, then removes the profile.
 * @template T
 * @param {(profile: Profile) => Promise<T>} body
 * @returns {Promise<T>}
 */
export function withProfile(body) {
  const profile = makeProfile();
  return settle(
    () => body(profile),
    () => profile.remove(),
  );
}

/**
 * Starts the program with the options of `launch`, runs `body` with it and
 * always quits it. A profile made here is removed afterwards; one passed in
 * stays for its owner.
 * @template T
 * @param {LaunchOptions} options
 * @param {(app: App) => Promise<T>} body
 * @returns {Promise<T>}
 */
export async function withApp(options, body) {
  const { profile } = options;
  if (!profile) return withProfile((made) => withApp({ ...options, profile: made }, body));
  const app = await launch(options);
  return settle(
    () => body(app),
    () => app.quit(),
  );
}

/**
 * Runs a program to its end; answers its status and output.
 * @param {string} command
 * @param {readonly string[]} [args]
 * @param {{ env?: NodeJS.ProcessEnv, cwd?: string, timeout?: number }} [options]
 * @returns {Promise<{ status: number | null, signal: NodeJS.Signals | null, stdout: string, stderr: string }>}
 */
export function run(command, args = [], { env = process.env, cwd, timeout = 30000 } = {}) {
  return new Promise((done) => {
    const child = spawn(command, args, { env, cwd, stdio: ["ignore", "pipe", "pipe"] });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (d) => (stdout += d));
    child.stderr.on("data", (d) => (stderr += d));
    const timer = setTimeout(() => child.kill("SIGKILL"), timeout);
    child.once("exit", (status, signal) => {
      clearTimeout(timer);
      done({ status, signal, stdout, stderr });
    });
  });
}

export function isAlive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}
