// Tab records. The text itself lives in the tab's editor state.

import type { Eol } from "../editor";
import { translate } from "../i18n";

export interface TabMeta {
  readonly id: string;
  readonly path: string | null;
  readonly title: string;
  readonly dirty: boolean;
  readonly eol: Eol;
  readonly bom: boolean;
}

let tabCounter = 1;
let untitledCounter = 1;

/** Ids are never reused within a run, also not after their tab is closed. */
export function newTabId(): string {
  return `t${tabCounter++}`;
}

/** Made in the language in force now; the name stays when the language changes. */
export function untitledTitle(): string {
  return `${translate("app.untitled")}-${untitledCounter++}`;
}

/** Untitled names start again from 1 when tabs are rebuilt from a stored session. */
export function resetUntitledCounter(): void {
  untitledCounter = 1;
}
