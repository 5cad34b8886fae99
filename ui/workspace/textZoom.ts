// The text zoom of the editor panes, kept in local storage as "contentZoom".

export const contentZoomKey = "contentZoom";
export const minTextZoom = 0.6;
export const maxTextZoom = 2.5;

/** The number stored under `key` when it is one other than 0, else null. */
function storedFactor(storage: Pick<Storage, "getItem"> | null, key: string): number | null {
  let stored: string | null;
  try {
    stored = storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
  const factor = stored === null || stored.trim() === "" ? NaN : Number(stored);
  return Number.isFinite(factor) && factor !== 0 ? factor : null;
}

/** The stored zoom when it is a number other than 0, else 1; a stored value is kept as it is until changed. */
export function readTextZoom(storage: Pick<Storage, "getItem"> | null): number {
  return storedFactor(storage, contentZoomKey) ?? 1;
}

/** One step of `delta`, rounded to one decimal and held within the bounds. */
export function steppedTextZoom(zoom: number, delta: number): number {
  const rounded = Math.round((zoom + delta) * 10) / 10;
  return Math.min(maxTextZoom, Math.max(minTextZoom, rounded));
}

export function storeTextZoom(storage: Pick<Storage, "setItem"> | null, zoom: number): void {
  try {
    storage?.setItem(contentZoomKey, String(zoom));
  } catch {
    // Kept for this run only.
  }
}

export const viewZoomKey = "zoom";
export const defaultViewZoom = 1.2;

/** The web view's zoom for this run: the stored number when it is one other than 0, else 1.2. */
export function readViewZoom(storage: Pick<Storage, "getItem"> | null): number {
  return storedFactor(storage, viewZoomKey) ?? defaultViewZoom;
}

/** The zoom step of a wheel turn with Ctrl held: up zooms in, down zooms out, sideways nothing. */
export function wheelZoomStep(deltaY: number): number {
  if (deltaY < 0) return 0.1;
  if (deltaY > 0) return -0.1;
  return 0;
}
