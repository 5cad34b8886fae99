import { type RefObject, useLayoutEffect, useState } from "react";

/// How much room the toolbar gives its buttons, widest first: labels under
/// the icons, the same with narrower separators, then icons alone.
export const toolbarDensities = ["labelled", "tight", "icons"] as const;
export type ToolbarDensity = (typeof toolbarDensities)[number];

const densityClass = (density: ToolbarDensity) => `tb-${density}`;

// Children keep their order when the row wraps, so the row holds them all
// exactly when the last one sits level with the first.
function holdsOneRow(bar: HTMLElement): boolean {
  const first = bar.firstElementChild;
  const last = bar.lastElementChild;
  if (!first || !last) return true;
  const a = first.getBoundingClientRect();
  const b = last.getBoundingClientRect();
  return b.top < a.bottom && b.bottom > a.top;
}

/// Tries each density on the bar itself, widest first, and keeps the first
/// that fits one row (the narrowest when none does). The trials run inside
/// one task, so the bar never paints in a density it then leaves.
function fitDensity(bar: HTMLElement): ToolbarDensity {
  let chosen: ToolbarDensity = "icons";
  for (const density of toolbarDensities) {
    for (const other of toolbarDensities) bar.classList.toggle(densityClass(other), other === density);
    if (holdsOneRow(bar)) {
      chosen = density;
      break;
    }
  }
  for (const other of toolbarDensities) bar.classList.toggle(densityClass(other), other === chosen);
  return chosen;
}

/// The density that lets `bar` hold one row, re-fitted when the window (and
/// so the bar, which spans it) or the bar's right-hand slot changes size, and
/// whenever `contentKey` (the texts shown in it) changes. The bar itself is
/// not observed: its height follows the density, so a refit would report a
/// change of its own.
export function useToolbarDensity(bar: RefObject<HTMLElement | null>, contentKey: string): ToolbarDensity {
  const [density, setDensity] = useState<ToolbarDensity>("labelled");

  useLayoutEffect(() => {
    const element = bar.current;
    if (!element) return;
    const refit = () => setDensity(fitDensity(element));
    refit();
    window.addEventListener("resize", refit);
    const observer = new ResizeObserver(refit);
    if (element.lastElementChild) observer.observe(element.lastElementChild);
    return () => {
      window.removeEventListener("resize", refit);
      observer.disconnect();
    };
  }, [bar, contentKey]);

  return density;
}
