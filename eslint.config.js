// Lint rules for the page, its tests, the end-to-end tests and the benchmarks.
import js from "@eslint/js";
import globals from "globals";
import tseslint from "typescript-eslint";

// Folders of the page depend one way: platform ← i18n ← editor, render ← workspace.
// A folder reaches another only through that folder's index.ts, its public
// surface; within a folder, modules import each other directly. Style sheets
// may be imported from anywhere.
const layers = {
  platform: [],
  i18n: ["platform"],
  editor: ["platform", "i18n"],
  render: ["platform", "i18n"],
  workspace: ["platform", "i18n", "editor", "render"],
};

const throughIndex = (folder, from) => ({
  group: [`**/${folder}/*`, `**/${folder}/**`],
  message: `${from} imports ui/${folder} through its index.`,
});

const boundaryRules = [
  ...Object.entries(layers).map(([folder, allowed]) => ({
    files: [`ui/${folder}/**/*.{ts,tsx}`],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            ...Object.keys(layers)
              .filter((other) => other !== folder && !allowed.includes(other))
              .map((other) => ({
                group: [`**/${other}`, `**/${other}/**`],
                message: `ui/${folder} may not import from ui/${other}.`,
              })),
            ...allowed.map((other) => throughIndex(other, `ui/${folder}`)),
          ],
        },
      ],
    },
  })),
  {
    files: ["ui/*.{ts,tsx}"],
    rules: {
      "no-restricted-imports": [
        "error",
        { patterns: Object.keys(layers).map((folder) => throughIndex(folder, "The page's entry")) },
      ],
    },
  },
];

export default tseslint.config(
  {
    ignores: [
      "build/**",
      "build-*/**",
      "node_modules/**",
      "e2e/.runs/**",
      "bench/.data/**",
      "ui/render/highlightLanguageTable.ts",
    ],
  },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    rules: {
      eqeqeq: ["error", "always"],
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
    },
  },
  ...boundaryRules,
);
