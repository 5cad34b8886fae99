// Runs a benchmark inside the real web engine of the running program.
//
// The benchmark's page code is bundled on the fly into one script and
// injected through WebDriver, so nothing of it ships in the program's page.
// The entry module must assign its functions to `globalThis.verdelBench`.

import { build } from "vite";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { launch } from "../../e2e/harness.mjs";

export async function bundle(entry) {
  const output = await build({
    configFile: false,
    logLevel: "silent",
    build: {
      write: false,
      minify: true,
      lib: { entry: resolve(entry), formats: ["iife"], name: "verdelBenchBundle" },
      rollupOptions: { output: { inlineDynamicImports: true } },
    },
    define: { "process.env.NODE_ENV": '"production"' },
  });
  const chunks = (Array.isArray(output) ? output : [output]).flatMap((o) => ("output" in o ? o.output : []));
  return chunks
    .filter((c) => c.type === "chunk")
    .map((c) => c.code)
    .join("\n");
}

/** Starts the program, injects the bundle and answers a caller of its functions. */
export async function openBench(entry) {
  const code = await bundle(entry);
  const app = await launch();
  await app.driver.manage().setTimeouts({ script: 600000 });
  await app.exec(code);
  return {
    app,
    /** Calls verdelBench[name](...args) in the page and waits for its promise. */
    call(name, ...args) {
      return app.driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         Promise.resolve(globalThis.verdelBench[arguments[0]](...arguments[1]))
           .then(done, (e) => done({ error: String(e && e.stack || e) }));`,
        name,
        args,
      );
    },
    async close() {
      await app.quit();
      app.profile.remove();
    },
  };
}

/** The program's web process: it runs under the sandbox's own processes, so the whole tree is looked through. */
export function webProcessOf(pid) {
  const children = readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim().split(/\s+/).filter(Boolean);
  for (const child of children) {
    if (readFileSync(`/proc/${child}/comm`, "utf8").startsWith("WebKitWebProces")) return Number(child);
    const found = webProcessOf(child);
    if (found) return found;
  }
  return 0;
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

export function ratioLine(label, ours, baseline) {
  return `${label}: ${ours.toFixed(2)} ms vs ${baseline.toFixed(2)} ms baseline, ratio ${(ours / baseline).toFixed(2)}`;
}
