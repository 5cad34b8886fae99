// Which drawing a file name gets: whole names first, then the extension,
// then the generic page.

import { baseName } from "../../platform";

/** Drawings shared by several extensions carry the name of the family. */
const extensionGroups: Readonly<Record<string, readonly string[]>> = {
  markdown: ["md", "markdown"],
  mdx: ["mdx"],
  txt: ["txt"],
  file: ["text"],
  log: ["log"],
  pdf: ["pdf"],
  word: ["rtf", "doc", "docx"],
  image: ["png", "jpg", "jpeg", "gif", "webp", "bmp", "ico", "avif", "tiff"],
  svg: ["svg"],
  json: ["json", "jsonc"],
  yaml: ["yaml", "yml"],
  toml: ["toml"],
  config: ["ini", "conf", "properties"],
  env: ["env"],
  csv: ["csv", "tsv"],
  xml: ["xml"],
  lock: ["lock"],
  html: ["html", "htm"],
  css: ["css"],
  sass: ["scss", "sass"],
  less: ["less"],
  javascript: ["js", "mjs", "cjs"],
  jsx: ["jsx"],
  typescript: ["ts"],
  tsx: ["tsx"],
  vue: ["vue"],
  svelte: ["svelte"],
  python: ["py"],
  rust: ["rs"],
  go: ["go"],
  java: ["java"],
  kotlin: ["kt"],
  c: ["c"],
  cpp: ["cpp", "cc"],
  h: ["h"],
  hpp: ["hpp"],
  csharp: ["cs"],
  ruby: ["rb"],
  php: ["php"],
  shell: ["sh", "bash", "zsh", "bat"],
  powershell: ["ps1"],
  lua: ["lua"],
  sql: ["sql"],
  swift: ["swift"],
  dart: ["dart"],
  r: ["r"],
  scala: ["scala"],
  clojure: ["clj"],
  elixir: ["ex", "exs"],
  haskell: ["hs"],
  perl: ["pl"],
  archive: ["zip", "tar", "gz", "7z", "rar"],
  exe: ["exe"],
  dll: ["dll"],
  wasm: ["wasm"],
  audio: ["mp3", "wav", "flac"],
  video: ["mp4", "mov", "webm", "mkv"],
  font: ["ttf", "otf", "woff", "woff2"],
};

export const extensionIcons: ReadonlyMap<string, string> = new Map(
  Object.entries(extensionGroups).flatMap(([key, extensions]) => extensions.map((ext) => [ext, key] as const)),
);

/** Whole file names, lower-cased, with a drawing of their own or of a kin. */
export const fullNameIcons: ReadonlyMap<string, string> = new Map([
  ["readme.md", "readme"],
  ["readme", "readme"],
  [".gitignore", "git"],
  [".gitattributes", "git"],
  ["package.json", "package"],
  ["tsconfig.json", "tsconfig"],
  ["license", "license"],
  ["dockerfile", "docker"],
  [".env", "env"],
  ["cargo.toml", "toml"],
  ["vite.config.ts", "build"],
  ["vite.config.js", "build"],
]);

export type FolderIconKey = "folder" | "folder-open";

/** The drawing for a file name; a full path is looked up by its last component. */
export function iconKeyFor(name: string): string {
  const lower = baseName(name).toLowerCase();
  const whole = fullNameIcons.get(lower);
  if (whole) return whole;
  const dot = lower.lastIndexOf(".");
  const extension = dot < 0 ? "" : lower.slice(dot + 1);
  return extensionIcons.get(extension) ?? "file";
}
