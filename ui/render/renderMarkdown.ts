import { loadCodeLanguages } from "./codeHighlighter";
import { fenceLanguageNames, markdownRenderer } from "./markdownRenderer";
import { sanitizeRenderedHtml } from "./sanitizeHtml";

/**
 * Markdown as markdown-it renders it, after loading the code languages its
 * fences name. Not sanitised: only for measuring and for checks without a DOM.
 */
export async function renderUnsanitizedHtml(text: string): Promise<string> {
  const env = {};
  const tokens = markdownRenderer.parse(text, env);
  await loadCodeLanguages(fenceLanguageNames(tokens));
  return markdownRenderer.renderer.render(tokens, markdownRenderer.options, env);
}

/** A document's Markdown as one sanitised HTML fragment. */
export async function renderMarkdown(text: string): Promise<string> {
  return sanitizeRenderedHtml(await renderUnsanitizedHtml(text));
}
