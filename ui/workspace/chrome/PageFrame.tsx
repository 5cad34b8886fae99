import type { CSSProperties, ReactNode } from "react";
import "../../styles/chrome.css";

/** The whole window, top to bottom: title bar, bars, body, status bar. Nothing scrolls at this level. */
export function PageFrame({ children }: { children: ReactNode }) {
  return <div className="app-frame">{children}</div>;
}

/** The row under the bars that takes the remaining height: sidebar, then the editor area. */
export function FrameBody({ children, style }: { children: ReactNode; style?: CSSProperties }) {
  return (
    <div className="app-body" style={style}>
      {children}
    </div>
  );
}

export interface EditorAreaProps {
  tabStrip: ReactNode;
  /** A bar between the tabs and the editor row, when the active tab needs the user. */
  notice?: ReactNode;
  /** The editor row with its panes. */
  children: ReactNode;
}

export function EditorArea({ tabStrip, notice, children }: EditorAreaProps) {
  return (
    <div className="editor-area">
      {tabStrip}
      {notice}
      <div className="editor-row">{children}</div>
    </div>
  );
}
