// Markdown language support shared by both panes: the GitHub-flavoured
// grammar with subscript, superscript and emoji, code languages for fenced
// code loaded on demand, list and quote continuation on Enter and Backspace,
// and a web address pasted onto a selection becoming a link.

import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { languages } from "@codemirror/language-data";

// No completion pop-up is offered, so HTML tag completions are not gathered.
export const markdownSupport = markdown({
  base: markdownLanguage,
  codeLanguages: languages,
  completeHTMLTags: false,
});
