// Injected into the running page by e2e/sanitise.test.mjs: the fragment
// renderMarkdown makes, beside the whole rendered document sanitised at once.

import { renderMarkdown, renderUnsanitizedHtml } from "../../ui/render/renderMarkdown";
import { sanitizeRenderedHtml } from "../../ui/render/sanitizeHtml";

async function compare(texts: readonly string[]) {
  return Promise.all(
    texts.map(async (text) => ({
      text,
      fragment: await renderMarkdown(text),
      whole: sanitizeRenderedHtml(await renderUnsanitizedHtml(text)),
    })),
  );
}

(globalThis as unknown as { verdelRender: object }).verdelRender = { compare };
