import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["tests/ui/**/*.test.ts", "tests/ui/**/*.test.tsx"],
    environment: "node",
  },
});
