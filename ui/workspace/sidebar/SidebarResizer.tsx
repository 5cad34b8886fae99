import { useRef, type MouseEvent } from "react";
import { localeBinding } from "../../i18n";
import { draggedWidth } from "./sidebarWidth";

export interface SidebarResizerProps {
  width: number;
  onDrag(width: number): void;
  onRelease(width: number): void;
}

/** The strip between the sidebar and the editor area; dragging it sets the width. */
export function SidebarResizer({ width, onDrag, onRelease }: SidebarResizerProps) {
  const { t } = localeBinding();
  const dragging = useRef(false);

  const onMouseDown = (event: MouseEvent) => {
    if (event.button !== 0 || dragging.current) return;
    event.preventDefault();
    dragging.current = true;
    const startX = event.clientX;
    const startWidth = width;
    let current = startWidth;
    const onMove = (move: globalThis.MouseEvent) => {
      current = draggedWidth(startWidth, move.clientX - startX);
      onDrag(current);
    };
    const onUp = () => {
      document.removeEventListener("mousemove", onMove);
      document.removeEventListener("mouseup", onUp);
      dragging.current = false;
      onRelease(current);
    };
    document.addEventListener("mousemove", onMove);
    document.addEventListener("mouseup", onUp);
  };

  return <div className="sidebar-resizer" title={t("app.dividerTitle")} onMouseDown={onMouseDown} />;
}
