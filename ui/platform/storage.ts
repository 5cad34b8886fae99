// The web view's local storage, or null where it cannot be reached: every
// preference kept there is then simply not remembered.

export function localStore(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}
