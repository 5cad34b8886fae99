// The editor's colour themes: a fixed light one and two built from palettes.

import { Extension } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { HighlightStyle, defaultHighlightStyle } from "@codemirror/language";
import { viewportHighlighting } from "./viewportHighlighting";
import { tags as t } from "@lezer/highlight";

export interface Palette {
  readonly bg: string;
  readonly fg: string;
  readonly caret: string;
  readonly selection: string;
  readonly activeLine: string;
  readonly comment: string;
  readonly keyword: string;
  readonly string: string;
  readonly number: string;
  readonly func: string;
  readonly type: string;
  readonly operator: string;
  readonly heading: string;
  readonly link: string;
  readonly code: string;
  readonly quote: string;
  readonly list: string;
  readonly mark: string;
  readonly dark: boolean;
}

export const greyPalette: Palette = {
  bg: "#e6e6e4",
  fg: "#2b2b2b",
  caret: "#111111",
  selection: "#b8c1cc",
  activeLine: "#dcdcda",
  comment: "#8a8a8a",
  keyword: "#161616",
  string: "#565656",
  number: "#444444",
  func: "#2a2a2a",
  type: "#3c3c3c",
  operator: "#6b6b6b",
  heading: "#0f0f0f",
  link: "#3a3a3a",
  code: "#4d4d4d",
  quote: "#777777",
  list: "#555555",
  mark: "#9a9a9a",
  dark: false,
};

export const darkPalette: Palette = {
  bg: "#1a1c22",
  fg: "#e6e8ee",
  caret: "#e6e8ee",
  selection: "rgba(110, 168, 255, 0.32)",
  activeLine: "#252932",
  comment: "#7b8291",
  keyword: "#569cd6",
  string: "#ce9178",
  number: "#b5cea8",
  func: "#dcdcaa",
  type: "#4ec9b0",
  operator: "#c3c8d2",
  heading: "#9cc0ff",
  link: "#6ea8ff",
  code: "#ce9178",
  quote: "#9aa2b1",
  list: "#6ea8ff",
  mark: "#7b8291",
  dark: true,
};

interface ChromeColours {
  readonly bg: string;
  readonly fg: string;
  readonly caret: string;
  readonly activeLineShadow: string;
  readonly selection: string;
  readonly panelBg: string;
  readonly panelFg: string;
  readonly panelBorder: string;
  readonly fieldBg: string;
  readonly fieldFg: string;
  readonly fieldBorder: string;
  readonly buttonBg: string;
  readonly buttonFg: string;
  readonly buttonBorder: string;
  readonly match: string;
  readonly matchOutline: string;
  readonly currentMatch: string;
}

// The native selection is used (no drawn selection), but the drawn layer's
// class is coloured too so that every selection looks the same.
function chromeTheme(c: ChromeColours, dark: boolean): Extension {
  return EditorView.theme(
    {
      "&": { backgroundColor: c.bg, color: c.fg },
      ".cm-content": { caretColor: c.caret },
      ".cm-cursor, .cm-dropCursor": { borderLeftColor: c.caret },
      ".cm-activeLine": { backgroundColor: "transparent", boxShadow: c.activeLineShadow },
      "&.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground, .cm-selectionBackground, .cm-content ::selection":
        { backgroundColor: c.selection },
      ".cm-panels": { backgroundColor: c.panelBg, color: c.panelFg },
      ".cm-panels.cm-panels-top": { borderBottom: c.panelBorder },
      ".cm-textfield": { backgroundColor: c.fieldBg, color: c.fieldFg, border: c.fieldBorder },
      ".cm-button": {
        backgroundColor: c.buttonBg,
        color: c.buttonFg,
        border: c.buttonBorder,
        borderRadius: "4px",
        backgroundImage: "none",
      },
      ".cm-searchMatch": { backgroundColor: c.match, outline: c.matchOutline },
      ".cm-searchMatch.cm-searchMatch-selected": { backgroundColor: c.currentMatch },
    },
    { dark },
  );
}

export const lightTheme: Extension = [
  chromeTheme(
    {
      bg: "#f6f7f9",
      fg: "#1a1a1a",
      caret: "#2563eb",
      activeLineShadow: "inset 0 -0.5px 0 #2563eb80",
      selection: "#add6ff",
      panelBg: "#eef0f3",
      panelFg: "#1a1a1a",
      panelBorder: "1px solid #d8dbe0",
      fieldBg: "#ffffff",
      fieldFg: "#1a1a1a",
      fieldBorder: "1px solid #cfd4dc",
      buttonBg: "#e2e6ec",
      buttonFg: "#333",
      buttonBorder: "1px solid #cfd4dc",
      match: "rgba(255, 213, 0, 0.4)",
      matchOutline: "1px solid #e0b400",
      currentMatch: "rgba(255, 190, 0, 0.7)",
    },
    false,
  ),
  viewportHighlighting(defaultHighlightStyle),
];

function paletteHighlightStyle(p: Palette): HighlightStyle {
  return HighlightStyle.define([
    { tag: [t.comment, t.lineComment, t.blockComment], color: p.comment, fontStyle: "italic" },
    {
      tag: [t.keyword, t.controlKeyword, t.operatorKeyword, t.moduleKeyword, t.definitionKeyword],
      color: p.keyword,
    },
    { tag: [t.string, t.special(t.string), t.regexp], color: p.string },
    { tag: [t.number, t.integer, t.float, t.bool, t.null, t.atom], color: p.number },
    { tag: [t.function(t.variableName), t.function(t.propertyName), t.labelName], color: p.func },
    { tag: [t.typeName, t.className, t.namespace, t.tagName], color: p.type },
    { tag: [t.operator, t.punctuation, t.bracket, t.separator, t.derefOperator], color: p.operator },
    { tag: [t.propertyName, t.attributeName, t.variableName], color: p.fg },
    { tag: t.heading, color: p.heading, fontWeight: "bold" },
    { tag: t.strong, fontWeight: "bold", color: p.fg },
    { tag: t.emphasis, fontStyle: "italic", color: p.fg },
    { tag: t.strikethrough, textDecoration: "line-through" },
    { tag: [t.link, t.url], color: p.link, textDecoration: "underline" },
    { tag: t.monospace, color: p.code },
    { tag: t.quote, color: p.quote, fontStyle: "italic" },
    { tag: t.list, color: p.list },
    { tag: [t.meta, t.processingInstruction], color: p.mark },
    { tag: t.invalid, color: "#ff5555" },
  ]);
}

export function buildPaletteTheme(p: Palette): Extension {
  return [
    chromeTheme(
      {
        bg: p.bg,
        fg: p.fg,
        caret: p.caret,
        activeLineShadow: `inset 0 -0.5px 0 ${p.caret}80`,
        selection: p.selection,
        panelBg: p.activeLine,
        panelFg: p.fg,
        panelBorder: `1px solid ${p.selection}`,
        fieldBg: p.bg,
        fieldFg: p.fg,
        fieldBorder: `1px solid ${p.selection}`,
        buttonBg: p.selection,
        buttonFg: p.fg,
        buttonBorder: "none",
        match: `${p.mark}55`,
        matchOutline: `1px solid ${p.mark}`,
        currentMatch: `${p.mark}aa`,
      },
      p.dark,
    ),
    viewportHighlighting(paletteHighlightStyle(p)),
  ];
}

export type EditorThemeId = "light" | "mono" | "dark";

// Built once: a tab switch re-applies the theme slot, and a fresh theme each
// time would mount a new style sheet.
const editorThemes: readonly (readonly [EditorThemeId, Extension])[] = [
  ["light", lightTheme],
  ["mono", buildPaletteTheme(greyPalette)],
  ["dark", buildPaletteTheme(darkPalette)],
];

/** The theme of an editor theme id; an unknown id gives the first (light). */
export function editorTheme(id: string): Extension {
  return (editorThemes.find(([known]) => known === id) ?? editorThemes[0])[1];
}

/** The editor theme that follows an app theme. */
export function editorThemeId(appTheme: string): EditorThemeId {
  return appTheme === "dark" ? "dark" : appTheme === "grey" ? "mono" : "light";
}
