// Under WebDriver, the end-to-end tests reach an editor's view through this
// one hook instead of the editor library's private fields. Outside a driven
// session (navigator.webdriver false) nothing is installed.

import { EditorView } from "@codemirror/view";

declare global {
  interface Window {
    /** The view of the editor inside the first element matching `selector`, or null. */
    __verdelEditorView?: (selector: string) => EditorView | null;
  }
}

export function installAutomationHook(): void {
  if (!navigator.webdriver) return;
  window.__verdelEditorView = (selector) => {
    const element = document.querySelector(selector);
    return element instanceof HTMLElement ? EditorView.findFromDOM(element) : null;
  };
}
