// The editor library's own interface texts (the search panel and its
// go-to-line prompt), given in the interface language.

import { EditorState } from "@codemirror/state";
import { type MessageKey, translate } from "../i18n";

// The library marks where it puts a number with "$".
const phraseKeys: Record<string, [MessageKey, Record<string, string>?]> = {
  Find: ["search.find"],
  Replace: ["search.replace"],
  next: ["search.next"],
  previous: ["search.previous"],
  all: ["search.all"],
  "match case": ["search.matchCase"],
  "by word": ["search.byWord"],
  regexp: ["search.regexp"],
  replace: ["search.replaceOne"],
  "replace all": ["search.replaceAll"],
  close: ["search.close"],
  "current match": ["search.currentMatch"],
  "on line": ["search.onLine"],
  "replaced $ matches": ["search.replacedMatches", { count: "$" }],
  "replaced match on line $": ["search.replacedOnLine", { line: "$" }],
  "Go to line": ["search.goToLine"],
  go: ["search.go"],
};

// Each phrase is looked up when the library asks for it, so a panel opened
// after a change of language speaks the new one.
const phrases: Record<string, string> = Object.defineProperties(
  {},
  Object.fromEntries(
    Object.entries(phraseKeys).map(([phrase, [key, values]]) => [
      phrase,
      { enumerable: true, get: () => translate(key, values) },
    ]),
  ),
);

export const searchPhrases = EditorState.phrases.of(phrases);
