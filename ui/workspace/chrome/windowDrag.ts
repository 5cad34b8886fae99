import { useEffect, useRef, type MouseEvent as ReactMouseEvent } from "react";
import { startWindowDrag, toggleMaximizeWindow } from "../../platform";

// The move starts only once the pointer has really travelled with the button
// held: a move started on the bare press swallows the next clicks under some
// window managers, and so would break the double click.
const DRAG_THRESHOLD_PX = 3;

const ignore = () => undefined;

export interface WindowDragHandlers {
  onMouseDown(event: ReactMouseEvent<HTMLElement>): void;
  onDoubleClick(event: ReactMouseEvent<HTMLElement>): void;
}

/**
 * Handlers that make elements drag areas of the window. Only a press on the
 * element itself counts, never one on an element inside it.
 */
export function useWindowDragArea(): WindowDragHandlers {
  const pressedAt = useRef<{ x: number; y: number } | null>(null);

  useEffect(() => {
    const onMove = (event: MouseEvent) => {
      const start = pressedAt.current;
      if (!start) return;
      if ((event.buttons & 1) === 0) {
        pressedAt.current = null;
        return;
      }
      const dx = Math.abs(event.screenX - start.x);
      const dy = Math.abs(event.screenY - start.y);
      if (dx < DRAG_THRESHOLD_PX && dy < DRAG_THRESHOLD_PX) return;
      pressedAt.current = null;
      startWindowDrag().catch(ignore);
    };
    const onRelease = () => {
      pressedAt.current = null;
    };
    window.addEventListener("mousemove", onMove);
    window.addEventListener("mouseup", onRelease);
    return () => {
      window.removeEventListener("mousemove", onMove);
      window.removeEventListener("mouseup", onRelease);
    };
  }, []);

  return {
    onMouseDown(event) {
      if (event.button !== 0 || event.target !== event.currentTarget) return;
      // Keeps the editor's focus and starts no text selection.
      event.preventDefault();
      pressedAt.current = { x: event.screenX, y: event.screenY };
    },
    onDoubleClick(event) {
      if (event.button !== 0 || event.target !== event.currentTarget) return;
      toggleMaximizeWindow().catch(ignore);
    },
  };
}
