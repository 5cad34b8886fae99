// A box laid over a rectangle of the program's page, above everything else,
// for a bare editor to fill while the program's own pane stays as it is.

export function overlayOver(rect: DOMRect): HTMLElement {
  const box = document.createElement("div");
  box.style.cssText =
    `position:fixed;left:${rect.left}px;top:${rect.top}px;width:${rect.width}px;height:${rect.height}px;` +
    "z-index:2147483647;background:#fff;display:grid;grid-template:minmax(0,1fr)/minmax(0,1fr)";
  document.body.appendChild(box);
  return box;
}
