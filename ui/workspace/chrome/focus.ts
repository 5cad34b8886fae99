import { useEffect, type RefObject } from "react";

/**
 * Takes the focus into a dialog while it is shown, so typing does not reach
 * the editor behind it. When the dialog goes, the focus returns to where it
 * was, unless something else (the editor after a go-to-line) has taken it.
 */
export function useFocusWhileShown(target: RefObject<HTMLElement>): void {
  useEffect(() => {
    const previous = document.activeElement;
    target.current?.focus({ preventScroll: true });
    return () => {
      const current = document.activeElement;
      const focusLeftWithDialog = current === null || current === document.body;
      if (focusLeftWithDialog && previous instanceof HTMLElement && previous.isConnected) {
        previous.focus({ preventScroll: true });
      }
    };
  }, [target]);
}
