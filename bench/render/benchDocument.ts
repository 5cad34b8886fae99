// A deterministic Markdown document of at least the given UTF-8 size, mixing
// every construct the renderer handles so that no single rule dominates.

const encoder = new TextEncoder();

function section(index: number): string {
  const languages = ["js", "python", "rust", "sql", "html", "bash", "go", "text"];
  const language = languages[index % languages.length];
  return [
    `## Section ${index}: 進捗と課題`,
    "",
    `Paragraph ${index} with **strong**, *emphasis*, \`inline code\`, ~~struck~~ text and a link to https://example.com/item/${index}.`,
    "A second line in the same paragraph, そして日本語の文章も少し含めます。",
    "",
    `- [x] finished task ${index}`,
    `- [ ] open task ${index}`,
    "- plain item with a nested list",
    "  1. first",
    "  2. second",
    "",
    `> Quoted remark ${index}, with <b>inline HTML</b> & an ampersand.`,
    "",
    "| Name | Value | Note |",
    "|------|------:|------|",
    `| row ${index} | ${index * 7} | <span title="x">ok</span> |`,
    `| row ${index + 1} | ${index * 11} | fine |`,
    "",
    `\`\`\`${language}`,
    `function item${index}(value) {`,
    `  const text = "value " + value; // comment ${index}`,
    "  return text.length > 3 ? text : null;",
    "}",
    "```",
    "",
    `![image ${index}](images/picture-${index % 10}.png)`,
    "",
    "    indented code block",
    "",
    "---",
    "",
  ].join("\n");
}

export function benchDocument(minimumBytes: number): string {
  const sections: string[] = ["---", "title: benchmark", "---", "", "# Benchmark document", ""];
  let bytes = encoder.encode(sections.join("\n")).length;
  for (let index = 0; bytes < minimumBytes; index++) {
    const next = section(index);
    sections.push(next);
    bytes += encoder.encode(next).length + 1;
  }
  return sections.join("\n");
}
