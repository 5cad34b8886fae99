// Which A4 page the caret is on, counted from the laid-out heights of the
// main editor. The bands drawn between pages are not counted.

import { useEffect, useState } from "react";
import type { EditorView } from "@codemirror/view";

export interface PageIndicator {
  readonly cur: number;
  readonly total: number;
}

/** One A4 page height (297 mm at 96 px per inch) at the page scale of 0.8, about 898 px. */
export const A4_PAGE_HEIGHT = ((297 * 96) / 25.4) * 0.8;

/** Null when a measurement is not a usable number. */
export function pageIndicatorFor(contentHeight: number, caretTop: number): PageIndicator | null {
  if (!Number.isFinite(contentHeight) || !Number.isFinite(caretTop)) return null;
  const total = Math.max(1, Math.ceil(contentHeight / A4_PAGE_HEIGHT));
  const cur = Math.min(total, Math.max(1, Math.floor(caretTop / A4_PAGE_HEIGHT) + 1));
  return { cur, total };
}

/** Pages are shown only for the A4 page style, and never in the source-only layout. */
export function measurePageIndicator(view: EditorView | null, pageStyle: string, layout: string): PageIndicator | null {
  if (!view || pageStyle !== "a4" || layout === "source") return null;
  try {
    const caretTop = view.lineBlockAt(view.state.selection.main.head).top;
    return pageIndicatorFor(view.contentHeight, caretTop);
  } catch {
    return null;
  }
}

function samePages(a: PageIndicator | null, b: PageIndicator | null): boolean {
  return a === b || (a !== null && b !== null && a.cur === b.cur && a.total === b.total);
}

/**
 * The indicator as workspace state: measured again on every caret report
 * (pass each report as a new `caretReport` value) and, once the new layout
 * is drawn, after a change of page style or layout.
 */
export function usePageIndicator(
  view: EditorView | null,
  caretReport: unknown,
  pageStyle: string,
  layout: string,
): PageIndicator | null {
  const [indicator, setIndicator] = useState<PageIndicator | null>(null);
  const remeasure = () => {
    const next = measurePageIndicator(view, pageStyle, layout);
    setIndicator((previous) => (samePages(previous, next) ? previous : next));
  };

  useEffect(remeasure, [view, caretReport]);

  useEffect(() => {
    const frame = requestAnimationFrame(remeasure);
    return () => cancelAnimationFrame(frame);
  }, [view, pageStyle, layout]);

  return indicator;
}
