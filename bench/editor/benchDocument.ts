// A deterministic Markdown document of a given number of lines, about 50 UTF-8
// bytes a line on average, mixing the constructs the editor highlights and
// decorates.

const payload = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg";

const blocks: readonly ((n: number) => string[])[] = [
  (n) => [`## Section ${n}: 進捗と課題についての覚え書きと今後の予定`, ""],
  (n) => [
    `Paragraph ${n} with **strong words**, *emphasis*, \`inline code\` and ~~struck~~ text, then more prose.`,
    `A link to [item ${n}](https://example.com/items/${n}) そして日本語の文章も少し含めておきます。`,
    "The paragraph goes on with a third line of ordinary words, long enough to wrap in a narrow pane.",
    "四行目は日本語だけで書かれていて、句読点を含み、単語の区切りに空白を使いません。もう一文あります。",
    "",
  ],
  (n) => [
    `- [x] finished task ${n}, checked off last week after a long discussion`,
    `- [ ] open task ${n}, waiting for a review from the documentation team`,
    "- plain item with a nested numbered list below",
    "  1. nested first step of the procedure",
    "",
  ],
  (n) => [
    `> Quoted remark ${n}, with a second clause that keeps going for a while.`,
    "> 引用の二行目、もう少しだけ続きます。最後まで読んでください。",
    "",
  ],
  (n) => [
    "| Name | Value | Note |",
    "| --- | ---: | --- |",
    `| row ${n} | ${n * 7} | fine, nothing to add here, all checks passed |`,
    `| row ${n + 1} | ${n * 11} | 問題なし |`,
    "",
  ],
  (n) => [
    "```js",
    `function item${n}(value) {`,
    `  const text = "value " + value; // comment ${n}`,
    "  return text.length > 3 ? text.trim().toUpperCase() : null; // keep it short",
    "}",
    "```",
    "",
  ],
  (n) => [`![picture ${n}](images/picture-${n % 10}.png) ![dot](data:image/png;base64,${payload})`, ""],
];

/** The document's lines, block by block, so that a large one can be written out as it is made. */
export function* benchLines(lineCount: number): Generator<string> {
  let count = 0;
  for (let n = 0; count < lineCount; n++) {
    for (const line of blocks[n % blocks.length](n)) {
      if (count++ === lineCount) return;
      yield line;
    }
  }
}

export function benchDocument(lineCount: number): string {
  return [...benchLines(lineCount)].join("\n");
}
