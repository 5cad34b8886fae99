import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";

// Builds the benchmark page apart from the application's own page.
export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  base: "./",
  logLevel: "warn",
  build: {
    outDir: fileURLToPath(new URL("../../build/bench-render", import.meta.url)),
    emptyOutDir: true,
    target: "es2022",
  },
});
