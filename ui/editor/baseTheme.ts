// Layout and font of both editor panes, independent of the colour theme.

import { Extension } from "@codemirror/state";
import { EditorView } from "@codemirror/view";

export const editorBaseTheme: Extension = EditorView.theme({
  "&": { height: "100%" },
  ".cm-scroller": { lineHeight: "1.7", padding: "1.2rem 1.4rem" },
  "&.cm-focused": { outline: "none" },
});

// One theme per font and size: tab switches re-apply the font slot, and each
// new theme would mount another style sheet.
const fontThemes = new Map<string, Extension>();

export function editorFontTheme(family: string, size: number): Extension {
  const key = `${size}px ${family}`;
  let theme = fontThemes.get(key);
  if (!theme) {
    theme = EditorView.theme({
      "&": { fontSize: `${size}px` },
      ".cm-scroller": { fontFamily: family },
    });
    fontThemes.set(key, theme);
  }
  return theme;
}
