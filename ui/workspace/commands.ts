// Command ids: every menu entry, toolbar file button and window-wide key ends
// here as a string. Fixed ids are looked up first, then the prefixes, in this
// order, each passing on the rest of the id.

export const commandPrefixes = ["recent:", "app_theme_", "set_locale:", "font:", "page_style:"] as const;

export type CommandPrefix = (typeof commandPrefixes)[number];

export interface CommandTable {
  /** Only the commands whose action exists; the others are ignored and their menu entries disabled. */
  readonly fixed: Readonly<Record<string, () => void>>;
  readonly prefixed: Readonly<Record<CommandPrefix, (rest: string) => void>>;
}

function resolve(table: CommandTable, id: string): (() => void) | null {
  if (Object.hasOwn(table.fixed, id)) return table.fixed[id];
  for (const prefix of commandPrefixes) {
    if (id.startsWith(prefix)) {
      const rest = id.slice(prefix.length);
      return () => table.prefixed[prefix](rest);
    }
  }
  return null;
}

/** Carries out one command; unknown ids are ignored. */
export function runCommandIn(table: CommandTable, id: string): void {
  resolve(table, id)?.();
}

export function commandAvailable(table: CommandTable, id: string): boolean {
  return resolve(table, id) !== null;
}
