// The one Markdown-to-HTML converter behind printing and both exports.

import MarkdownIt from "markdown-it";
import type { StateCore, Token } from "markdown-it";
import taskLists from "markdown-it-task-lists";
import frontMatter from "markdown-it-front-matter";
import { highlightCodeBlock } from "./codeHighlighter";

export const markdownRenderer: MarkdownIt = createMarkdownRenderer();

function createMarkdownRenderer(): MarkdownIt {
  const renderer = new MarkdownIt({
    html: true,
    linkify: true,
    typographer: false,
    breaks: true,
    highlight: highlightCodeBlock,
  });
  renderer.use(taskLists, { enabled: true, label: true });
  // Front matter is parsed only so that it stays out of the output.
  renderer.use(frontMatter, () => undefined);
  renderer.core.ruler.push("source_line", markSourceLines);
  return renderer;
}

// Top-level blocks carry their first source line (from 1) so a rendered
// element can be traced back to the Markdown it came from.
function markSourceLines(state: StateCore): boolean {
  for (const token of state.tokens) {
    if (token.map && token.level === 0 && token.nesting !== -1) {
      token.attrSet("data-source-line", String(token.map[0] + 1));
    }
  }
  return true;
}

/** The language name of each fenced block, as markdown-it hands it to the code-block function. */
export function fenceLanguageNames(tokens: readonly Token[]): ReadonlySet<string> {
  const names = new Set<string>();
  for (const token of tokens) {
    if (token.type !== "fence" || !token.info) continue;
    const info = markdownRenderer.utils.unescapeAll(token.info).trim();
    names.add(info.split(/\s+/)[0]);
  }
  return names;
}
