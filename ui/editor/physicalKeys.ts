// Which key a shortcut is matched on, whatever the keyboard layout.

// A character counts as Latin when it is plain ASCII or a letter of the
// Latin script (French, German, Spanish… layouts put their own there).
const latin = /^[\p{ASCII}\p{Script=Latin}]$/u;

/**
 * The key a shortcut is matched on: the typed character, lower-cased; but
 * when a layout types a character that is not Latin (Cyrillic, Greek,
 * Arabic…), the Latin letter or digit of the physical key, so that Ctrl+S
 * is the same key whatever the layout.
 */
export function shortcutKeyName(event: { readonly key: string; readonly code: string }): string {
  if ([...event.key].length !== 1) return event.key;
  if (latin.test(event.key)) return event.key.toLowerCase();
  const physical = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code);
  return physical ? (physical[1] ?? physical[2]).toLowerCase() : event.key;
}
