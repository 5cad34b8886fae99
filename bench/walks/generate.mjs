// Writes the benchmark's folder of Markdown notes, the same on every run:
//   node bench/walks/generate.mjs DIR
// 20,000 files of about 10 KB in 25 × 8 folders, mostly English prose with
// some Japanese and accented lines, lists, code and tables. Three phrases are
// planted in a few hundred lines, in varied letter case, for the queries.
import fs from "node:fs";
import path from "node:path";

const FORMAT = 1; // bump when the content changes
const TOP = 25;
const SUB = 8;
const FILES = 100;
const FILE_BYTES = 10_000;
const PLANTED_PER_PHRASE = 300;

const dir = process.argv[2];
if (!dir) {
  console.error("usage: node generate.mjs DIR");
  process.exit(2);
}
const stampPath = path.join(dir, ".stamp");
const stamp = JSON.stringify({ FORMAT, TOP, SUB, FILES, FILE_BYTES, PLANTED_PER_PHRASE });
if (fs.existsSync(stampPath) && fs.readFileSync(stampPath, "utf8") === stamp) process.exit(0);
fs.rmSync(dir, { recursive: true, force: true });

let seed = 0x9e3779b9;
function random() {
  // mulberry32
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

const words = (
  "the of and to in is was for on with as by at from that this which it be are were have has " +
  "project meeting notes review draft plan release editor folder file search tree window page " +
  "markdown heading list table image link code block quote task done todo open close save export " +
  "print preview theme setting session draft workspace sidebar toolbar status line column word " +
  "character paragraph section chapter summary detail example question answer issue change fix " +
  "build test run check measure time speed memory disk network user team week month year today " +
  "morning evening office home travel budget invoice customer supplier contract schedule deadline " +
  "kitchen garden window bicycle mountain river forest city village market library museum station"
).split(" ");
const japanese = [
  "今日は会議の議事録をまとめました。",
  "次のリリースに向けて計画を見直す。",
  "フォルダの中のファイルを整理する。",
  "検索結果を確認してから保存します。",
  "東京と大阪の出張の予定を立てる。",
];
const accented = ["Café au lait — crème brûlée", "Naïve résumé, déjà vu", "Ångström and Øresund"];
const phrases = ["Zephyr Quartz", "kiwi lighthouse", "検索の試験"];

function sentence() {
  const n = 6 + Math.floor(random() * 12);
  const out = [];
  for (let i = 0; i < n; i++) out.push(pick(words));
  out[0] = out[0][0].toUpperCase() + out[0].slice(1);
  return out.join(" ") + ".";
}

function line() {
  const r = random();
  if (r < 0.03) return pick(japanese);
  if (r < 0.04) return pick(accented);
  if (r < 0.08) return "## " + sentence().slice(0, -1);
  if (r < 0.2) return "- " + sentence();
  if (r < 0.23) return "- [ ] " + sentence();
  if (r < 0.26) return "| " + pick(words) + " | " + pick(words) + " | " + Math.floor(random() * 1000) + " |";
  if (r < 0.29) return "    const " + pick(words) + " = " + Math.floor(random() * 100) + ";";
  if (r < 0.33) return "";
  return sentence() + " " + sentence();
}

// Which lines get a phrase: PLANTED_PER_PHRASE random (file, line) pairs each.
const totalFiles = TOP * SUB * FILES;
const planted = new Map();
for (const phrase of phrases) {
  for (let i = 0; i < PLANTED_PER_PHRASE; i++) {
    const file = Math.floor(random() * totalFiles);
    const list = planted.get(file) ?? [];
    list.push(phrase);
    planted.set(file, list);
  }
}

function casing(phrase) {
  const r = random();
  return r < 0.3 ? phrase.toLowerCase() : r < 0.5 ? phrase.toUpperCase() : phrase;
}

let index = 0;
let bytes = 0;
for (let t = 0; t < TOP; t++) {
  for (let s = 0; s < SUB; s++) {
    const folder = path.join(dir, `area-${String(t).padStart(2, "0")}`, `topic-${s}`);
    fs.mkdirSync(folder, { recursive: true });
    for (let f = 0; f < FILES; f++, index++) {
      const lines = ["# " + sentence().slice(0, -1), ""];
      let size = 0;
      while (size < FILE_BYTES) {
        const l = line();
        lines.push(l);
        size += Buffer.byteLength(l) + 1;
      }
      for (const phrase of planted.get(index) ?? []) {
        const at = 2 + Math.floor(random() * (lines.length - 2));
        lines[at] = sentence() + " " + casing(phrase) + " " + sentence();
      }
      const text = lines.join("\n") + "\n";
      bytes += Buffer.byteLength(text);
      fs.writeFileSync(path.join(folder, `note-${String(f).padStart(3, "0")}.md`), text);
    }
  }
}
fs.writeFileSync(stampPath, stamp);
console.log(`generated ${index} files, ${(bytes / 1e6).toFixed(0)} MB in ${dir}`);
