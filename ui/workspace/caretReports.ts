// The editor reports the formats and the syntax target at the caret after
// every keystroke. A report equal to what is shown keeps the shown value, so
// the toolbar and the syntax bar are not drawn again for nothing.

import type { FormatName, SyntaxTarget } from "../editor";

export function sameFormats(a: ReadonlySet<FormatName>, b: ReadonlySet<FormatName>): boolean {
  return a.size === b.size && [...a].every((format) => b.has(format));
}

export function sameSyntaxTarget(a: SyntaxTarget, b: SyntaxTarget): boolean {
  return a.from === b.from && a.to === b.to && a.text === b.text;
}

/** A state update that shows `report`, or keeps the shown value when the two are the same. */
export function unlessSame<T>(same: (a: T, b: T) => boolean, report: T): (shown: T) => T {
  return (shown) => (same(shown, report) ? shown : report);
}
