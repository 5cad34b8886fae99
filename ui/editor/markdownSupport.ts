// Markdown language support shared by both panes: the GitHub-flavoured
// grammar with subscript, superscript and emoji, code languages for fenced
// code loaded on demand, list and quote continuation on Enter and Backspace,
// and a web address pasted onto a selection becoming a link. Enter on the
// empty last item of a list or after a closing fence starts a paragraph of
// its own.

import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { Language, LanguageDescription, LanguageSupport, ParseContext } from "@codemirror/language";
import { languages } from "@codemirror/language-data";
import { type Input, NodeType, Parser, type PartialParse, type TreeFragment, Tree } from "@lezer/common";
import { blockExits } from "./blockExits";
import { BlockSplicingParser } from "./blockSplicing";

/// A parse that is over at once: fenced code out of view gets no tree of its
/// own language until it comes into view.
function skippedParse(length: number): PartialParse {
  return {
    parsedPos: length,
    stoppedAt: null,
    advance: () => new Tree(NodeType.none, [], [], length),
    stopAt() {},
  };
}

/// A code language's parser that parses only code inside the editor's
/// viewport. Fenced code out of view is handed to the editor's parse
/// scheduler, which parses it again once it is scrolled into view; so an
/// edit reparses the code blocks on screen, not every block above it.
class ViewportParser extends Parser {
  constructor(private readonly inner: Parser) {
    super();
  }

  createParse(input: Input, fragments: readonly TreeFragment[], ranges: readonly { from: number; to: number }[]) {
    const context = ParseContext.get();
    const from = ranges[0].from;
    const to = ranges[ranges.length - 1].to;
    if (context && (to < context.viewport.from || from > context.viewport.to)) {
      context.skipUntilInView(from, to);
      return skippedParse(to - from);
    }
    return this.inner.createParse(input, fragments, ranges);
  }
}

const viewportLanguages = new Map<LanguageDescription, Language>();

/// The code language named by a fence's info string. One not yet loaded is
/// given as its description, which the Markdown support loads and parses once
/// it has arrived.
function codeLanguage(info: string): Language | LanguageDescription | null {
  const description = LanguageDescription.matchLanguageName(languages, info, true);
  if (!description?.support) return description;
  let language = viewportLanguages.get(description);
  if (!language) {
    const inner = description.support.language;
    language = new Language(inner.data, new ViewportParser(inner.parser), [], inner.name);
    viewportLanguages.set(description, language);
  }
  return language;
}

// No completion pop-up is offered, so HTML tag completions are not gathered.
const markdownWithCode = markdown({
  base: markdownLanguage,
  codeLanguages: codeLanguage,
  completeHTMLTags: false,
});

/// The Markdown language of the panes, reparsed block by block after an edit.
export const documentLanguage = new Language(
  markdownWithCode.language.data,
  new BlockSplicingParser(markdownWithCode.language.parser),
  [],
  "markdown",
);

export const markdownSupport = [new LanguageSupport(documentLanguage, markdownWithCode.support), blockExits];
