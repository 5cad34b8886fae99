import { loadCodeLanguages } from "./codeHighlighter";
import { fenceLanguageNames, markdownRenderer, renderTopLevelBlocks } from "./markdownRenderer";
import { sanitizeRenderedBlocks } from "./sanitizeHtml";

async function parsed(text: string) {
  const env = {};
  const tokens = markdownRenderer.parse(text, env);
  await loadCodeLanguages(fenceLanguageNames(tokens));
  return { tokens, env };
}

/**
 * Markdown as markdown-it renders it, after loading the code languages its
 * fences name. Not sanitised: only for measuring and for checks without a DOM.
 */
export async function renderUnsanitizedHtml(text: string): Promise<string> {
  const { tokens, env } = await parsed(text);
  return markdownRenderer.renderer.render(tokens, markdownRenderer.options, env);
}

/** A document's Markdown as one sanitised HTML fragment. */
export async function renderMarkdown(text: string): Promise<string> {
  const { tokens, env } = await parsed(text);
  return sanitizeRenderedBlocks(renderTopLevelBlocks(tokens, markdownRenderer.options, env));
}
