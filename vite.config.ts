import { defineConfig } from "vite";

// The page is served from the program's own scheme, so every asset path is
// relative and no dev-server-only feature is relied on.
export default defineConfig({
  root: "ui",
  base: "./",
  build: {
    outDir: process.env.VERDEL_UI_OUT ?? "../build/ui",
    emptyOutDir: true,
    target: "es2022",
    chunkSizeWarningLimit: 4096,
    modulePreload: { polyfill: false },
  },
});
