// The one Markdown-to-HTML converter behind printing and both exports.

import MarkdownIt from "markdown-it";
import type { Options, StateCore, Token } from "markdown-it";
import taskLists from "markdown-it-task-lists";
import frontMatter from "markdown-it-front-matter";
import { highlightCodeBlock } from "./codeHighlighter";
import { respelledInlineHtml } from "./plainInlineHtml";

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

/** One top-level block as markdown-it renders it, and whether raw HTML from the source is in it. */
export interface RenderedBlock {
  readonly html: string;
  readonly raw: boolean;
}

/**
 * The rendered HTML cut into its top-level blocks: markdown-it's own render
 * loop, which also notes where each block starts and whether HTML written in
 * the Markdown reaches its output. Plain inline HTML (see plainInlineHtml.ts)
 * is written as markdown-it writes its own tags and does not count as raw.
 * The blocks joined parse as the rendered HTML does.
 */
export function renderTopLevelBlocks(tokens: Token[], options: Options, env: object): RenderedBlock[] {
  const renderer = markdownRenderer.renderer;
  const blocks: RenderedBlock[] = [];
  let html = "";
  let raw = false;
  for (let i = 0; i < tokens.length; i++) {
    const token = tokens[i];
    if (token.level === 0 && token.nesting !== -1 && i > 0) {
      blocks.push({ html, raw });
      html = "";
      raw = false;
    }
    const rule = renderer.rules[token.type];
    if (token.type === "inline") {
      const children = token.children ?? [];
      const kept = taskMarkup(tokens, i);
      const hasHtml = children.some((child, k) => child.type === "html_inline" && !kept(k));
      const respelled = hasHtml ? respelledInlineHtml(children, kept) : children;
      html += renderer.renderInline(respelled ?? children, options, env);
      raw ||= respelled === null;
    } else if (rule) {
      html += rule(tokens, i, options, env, renderer);
      raw ||= token.type === "html_block";
    } else {
      html += renderer.renderToken(tokens, i, options);
    }
  }
  if (tokens.length > 0) blocks.push({ html, raw });
  return blocks;
}

// The task-list plugin writes its label and checkbox as inline HTML: the
// first two and the last child of a task item's first line.
function taskMarkup(tokens: readonly Token[], inline: number): (index: number) => boolean {
  const item = tokens[inline - 2];
  const isTask = item?.type === "list_item_open" && (item.attrGet("class") ?? "").startsWith("task-list-item");
  const last = (tokens[inline].children ?? []).length - 1;
  return (index) => isTask && (index < 2 || index === last);
}
