// Local storage held in memory for unit tests, with switches that make its
// reads or writes throw as a blocked or full storage does in the web view.

export class MemoryStorage implements Storage {
  readonly items = new Map<string, string>();
  /** Every write that went through, in order. */
  readonly written: [key: string, value: string][] = [];
  /** Every read throws. */
  failReads = false;
  /** Every write and removal throws. */
  failWrites = false;
  /** Reads of these keys throw. */
  readonly failingKeys = new Set<string>();

  constructor(initial: Readonly<Record<string, string>> = {}) {
    for (const [key, value] of Object.entries(initial)) this.items.set(key, value);
  }

  get length(): number {
    return this.items.size;
  }

  key(index: number): string | null {
    return [...this.items.keys()][index] ?? null;
  }

  clear(): void {
    this.items.clear();
  }

  getItem(key: string): string | null {
    if (this.failReads || this.failingKeys.has(key)) throw new Error("storage blocked");
    return this.items.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    if (this.failWrites) throw new Error("quota exceeded");
    this.items.set(key, value);
    this.written.push([key, value]);
  }

  removeItem(key: string): void {
    if (this.failWrites) throw new Error("storage blocked");
    this.items.delete(key);
  }

  /** The value stored under `key`, read as JSON; undefined when there is none. */
  json(key: string): unknown {
    const text = this.items.get(key);
    return text === undefined ? undefined : JSON.parse(text);
  }
}
