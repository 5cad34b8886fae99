// The sidebar's width while its strip is dragged, and what a release stores.

export const defaultSidebarWidth = 240;
const dragMin = 60;
const dragMax = 600;
const collapseBelow = 120;
const storedMin = 150;

export function draggedWidth(startWidth: number, movedBy: number): number {
  return Math.min(dragMax, Math.max(dragMin, startWidth + movedBy));
}

/** A release below the collapse width hides the sidebar and forgets the width. */
export function widthOnRelease(width: number): { sidebarVisible: boolean; sidebarWidth: number } {
  if (width < collapseBelow) return { sidebarVisible: false, sidebarWidth: defaultSidebarWidth };
  return { sidebarVisible: true, sidebarWidth: Math.max(storedMin, width) };
}
