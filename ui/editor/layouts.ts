// The geometry of the editor row: which panes it shows, where the divider
// between them may go, and the sheet of the paper page style.

/** One page millimetre is a millimetre at this scale. */
export const pageScale = 0.8;

export const minSplit = 20;
export const maxSplit = 80;
export const minPaperWidth = 480;
export const maxPaperWidth = 1200;

export interface LayoutFlags {
  /** The main pane shows the live view. */
  readonly live: boolean;
  /** The source pane stands beside it. */
  readonly both: boolean;
}

/** Any layout but "source" is live; only "both" adds the source pane. */
export function layoutFlags(layout: string): LayoutFlags {
  return { live: layout !== "source", both: layout === "both" };
}

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

/** The main pane's share of the row, in percent, for a divider dragged to `pointerX`. */
export function splitAt(pointerX: number, rowLeft: number, rowWidth: number): number {
  return clamp(((pointerX - rowLeft) / rowWidth) * 100, minSplit, maxSplit);
}

/** The paper width for the handle dragged to `pointerX`, the sheet being centred at `centreX`. */
export function paperWidthAt(pointerX: number, centreX: number, zoom: number): number {
  return clamp(Math.round(((pointerX - centreX) * 2) / zoom), minPaperWidth, maxPaperWidth);
}
