// Markdown language support shared by both panes: the GitHub-flavoured
// grammar with subscript, superscript and emoji, code languages for fenced
// code loaded on demand, list and quote continuation on Enter and Backspace,
// and a web address pasted onto a selection becoming a link. Enter on the
// empty last item of a list or after a closing fence starts a paragraph of
// its own.

import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { languages } from "@codemirror/language-data";
import { blockExits } from "./blockExits";

// No completion pop-up is offered, so HTML tag completions are not gathered.
export const markdownSupport = [
  markdown({
    base: markdownLanguage,
    codeLanguages: languages,
    completeHTMLTags: false,
  }),
  blockExits,
];
