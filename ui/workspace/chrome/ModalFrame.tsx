import { useEffect, useRef, type MouseEvent, type ReactNode } from "react";
import { useFocusWhileShown } from "./focus";
import "../../styles/chrome.css";

export interface ModalFrameProps {
  /** The dialog's accessible name. */
  label: string;
  /** Extra class of the box, for its own width and layout. */
  className: string;
  onClose(): void;
  children: ReactNode;
}

/** The shared modal: a dimmed backdrop with the box centred on it. */
export function ModalFrame({ label, className, onClose, children }: ModalFrameProps) {
  const box = useRef<HTMLDivElement>(null);
  useCloseOnEscape(onClose);
  useFocusWhileShown(box);
  const closeOnBackdropPress = (event: MouseEvent) => {
    if (event.target === event.currentTarget) onClose();
  };
  return (
    <div className="modal-backdrop" onMouseDown={closeOnBackdropPress}>
      <div ref={box} className={`modal ${className}`} role="dialog" aria-modal="true" aria-label={label} tabIndex={-1}>
        {children}
      </div>
    </div>
  );
}

/** A dialog's heading with its × button. */
export function ModalHead({ title, closeLabel, onClose }: { title: string; closeLabel: string; onClose(): void }) {
  return (
    <div className="modal-head">
      <h2>{title}</h2>
      <button type="button" className="modal-x" title={closeLabel} aria-label={closeLabel} onClick={onClose}>
        ×
      </button>
    </div>
  );
}

/** Escape anywhere in the window closes the dialog while it is shown. */
function useCloseOnEscape(onClose: () => void): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      onClose();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [onClose]);
}
