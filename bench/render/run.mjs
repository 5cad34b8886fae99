// Builds the benchmark page, serves it on the loopback interface and runs it
// in WebKitGTK's MiniBrowser through WebKitWebDriver. Needs a display:
//   xvfb-run -a node bench/render/run.mjs
// VERDEL_MINIBROWSER overrides the MiniBrowser path.

import { spawn } from "node:child_process";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { createServer as createNetServer } from "node:net";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import { Builder } from "selenium-webdriver";
import { build } from "vite";

const configFile = fileURLToPath(new URL("./vite.config.ts", import.meta.url));
const outDir = fileURLToPath(new URL("../../build/bench-render", import.meta.url));
const miniBrowser = process.env.VERDEL_MINIBROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const contentTypes = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css" };

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createNetServer().listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
    probe.on("error", reject);
  });
}

function serve(root) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://localhost").pathname));
    try {
      const body = await readFile(join(root, path === "/" ? "index.html" : path));
      response.writeHead(200, { "content-type": contentTypes[extname(path)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function waitForDriver(url) {
  for (let attempt = 0; attempt < 100; attempt++) {
    try {
      if ((await fetch(`${url}/status`)).ok) return;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  throw new Error("WebKitWebDriver did not start");
}

await build({ configFile });
const server = await serve(outDir);
const driverPort = await freePort();
const webDriver = spawn("WebKitWebDriver", [`--port=${driverPort}`], { stdio: "ignore" });
try {
  const driverUrl = `http://127.0.0.1:${driverPort}`;
  await waitForDriver(driverUrl);
  const browser = await new Builder()
    .usingServer(driverUrl)
    .withCapabilities({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] },
    })
    .build();
  try {
    await browser.get(`http://127.0.0.1:${server.address().port}/index.html`);
    await browser.wait(async () => (await browser.getTitle()) !== "running", 600_000);
    const result = JSON.parse(await browser.executeScript("return document.getElementById('result').textContent"));
    if (result.error) throw new Error(result.error);
    console.log(`document: ${result.documentBytes} bytes, median of ${result.rounds} rounds`);
    console.log(`renderMarkdown: ${result.renderMarkdownMs.toFixed(1)} ms`);
    console.log(`markdown-it alone: ${result.markdownItMs.toFixed(1)} ms`);
    console.log(`ratio: ${result.ratio.toFixed(2)}`);
  } finally {
    await browser.quit();
  }
} finally {
  webDriver.kill();
  server.close();
}
