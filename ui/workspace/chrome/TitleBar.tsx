import type { ReactNode } from "react";
import { WindowControls } from "./WindowControls";
import { useWindowDragArea } from "./windowDrag";
import "../../styles/chrome.css";

export interface TitleBarProps {
  /** The menu bar, drawn between the brand and the spacer. */
  children: ReactNode;
}

export function TitleBar({ children }: TitleBarProps) {
  const dragArea = useWindowDragArea();
  return (
    <header className="title-bar">
      {/* The name is the brand's own text, so a press on it moves the window; the mark is a child and does not. */}
      <div className="title-brand" {...dragArea}>
        <span className="title-brand-mark" aria-hidden="true">
          ▦
        </span>
        verdel
      </div>
      <div className="title-menu">{children}</div>
      <div className="title-spacer" {...dragArea} />
      <WindowControls />
    </header>
  );
}
