// The configuration of both editor panes. Order decides precedence among
// equals: the program's keymap comes before the library keymaps, and the
// Markdown keymap (high precedence) before both.

import { EditorState, Extension } from "@codemirror/state";
import { highlightActiveLine, highlightActiveLineGutter, keymap } from "@codemirror/view";
import { defaultKeymap, history, historyKeymap, indentWithTab } from "@codemirror/commands";
import { search, searchKeymap } from "@codemirror/search";
import { editorBaseTheme } from "./baseTheme";
import { editorKeymap, physicalKeyChords } from "./editorKeymap";
import {
  EditorOptions,
  dataPillSlot,
  filled,
  fontSlot,
  languageSlot,
  lineNumberSlot,
  liveViewSlot,
  tableWidgetSlot,
  themeSlot,
  wrapSlot,
} from "./editorSlots";
import { imageDataPills } from "./imageDataPills";
import { markdownSupport } from "./markdownSupport";
import { searchPhrases } from "./searchPhrases";
import { segmentMouseSelection } from "./segmentMouseSelection";
import { sourceSpacerField } from "./sourceSpacers";

const libraryKeymaps = keymap.of([...searchKeymap, ...defaultKeymap, ...historyKeymap, indentWithTab]);

// Several ranges come from the add-range click and the search panel, and
// every command acts on each of them.
const multipleRanges = EditorState.allowMultipleSelections.of(true);

/**
 * The main pane; `reports` is the listener that issues its callbacks, `paste`
 * its paste and drop handling, which comes before the Markdown support's.
 */
export function mainEditorExtensions(options: EditorOptions, reports: Extension, paste: Extension = []): Extension {
  return [
    history(),
    segmentMouseSelection,
    multipleRanges,
    highlightActiveLine(),
    highlightActiveLineGutter(),
    filled(wrapSlot, options),
    filled(lineNumberSlot, options),
    filled(liveViewSlot, options),
    filled(fontSlot, options),
    filled(dataPillSlot, options),
    search({ top: true }),
    searchPhrases,
    keymap.of(editorKeymap),
    physicalKeyChords,
    libraryKeymaps,
    paste,
    filled(languageSlot, options),
    filled(tableWidgetSlot, options),
    reports,
    editorBaseTheme,
    filled(themeSlot, options),
  ];
}

/** The source pane of the side-by-side layout: never wraps, always shows pills. */
export function sourcePaneExtensions(options: EditorOptions, reports: Extension): Extension {
  return [
    history(),
    segmentMouseSelection,
    multipleRanges,
    highlightActiveLine(),
    highlightActiveLineGutter(),
    filled(lineNumberSlot, options),
    sourceSpacerField,
    imageDataPills,
    search({ top: true }),
    searchPhrases,
    keymap.of(editorKeymap),
    physicalKeyChords,
    libraryKeymaps,
    markdownSupport,
    reports,
    editorBaseTheme,
    filled(fontSlot, options),
    filled(themeSlot, options),
  ];
}
