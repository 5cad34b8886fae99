import DOMPurify from "dompurify";

const renderedHtmlPolicy = { ADD_ATTR: ["target"], ADD_TAGS: ["details", "summary"] };

/** Sanitises rendered Markdown. Throws where no DOM exists rather than hand back unsanitised HTML. */
export function sanitizeRenderedHtml(html: string): string {
  if (!DOMPurify.isSupported) throw new Error("HTML cannot be sanitised here: no DOM is available");
  return DOMPurify.sanitize(html, renderedHtmlPolicy);
}
