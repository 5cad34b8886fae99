import { useEffect, useMemo, useState, type ReactNode } from "react";
import type { Text } from "@codemirror/state";
import { type Eol, EncodingChooser } from "../../editor";
import type { TabMeta } from "../tabRecords";
import { localeBinding } from "../../i18n";
import type { OutsideStatus } from "../diskVersions";
import type { OpeningFile } from "../workspaceState";
import type { PageIndicator } from "./pageIndicator";
import {
  BUILD_STAMP,
  BUILD_STAMP_TITLE,
  countTextWordsWithin,
  documentCounts,
  formatCount,
  saveStateKey,
  zoomPercent,
} from "./statusCounts";
import "../../styles/chrome.css";

export interface Caret {
  /** Counted from 1. */
  readonly line: number;
  /** Counted from 1. */
  readonly col: number;
}

export interface StatusBarProps {
  caret: Caret;
  docText: Text;
  /** Selected characters summed over all ranges. */
  selectionSize: number;
  saving: boolean;
  /** A large file being read, while it is read. */
  opening?: OpeningFile | null;
  activeDirty: boolean;
  currentPath: string | null;
  /** What happened on disk to the active tab's file, if anything needs the user. */
  outside?: OutsideStatus;
  /** The host's text of the active tab's last failed save, until a save succeeds. */
  saveFailure: string | null;
  /** The active tab's record; the encoding cell is left out without one. */
  activeTab: TabMeta | undefined;
  pageIndicator: PageIndicator | null;
  /** The text zoom factor, 1 for 100 %. */
  textZoom: number;
  onEncodingChange(eol: Eol, bom: boolean): void;
}

function Cell({ className, title, children }: { className?: string; title?: string; children: ReactNode }) {
  return (
    <span className={className ? `status-cell ${className}` : "status-cell"} title={title}>
      {children}
    </span>
  );
}

// Characters counted while the bar renders; more is left for later.
const countedAtOnce = 200_000;
// Characters counted in one task after the text was first shown.
const countedPerTask = 1_000_000;

/**
 * The words of the text, or undefined while they are being counted. Only the
 * pieces an edit touched are counted again, at once; a text new to the bar
 * (a large file just opened) is counted in slices after its first frame, so
 * the count never holds up showing it.
 */
function useWordCount(text: Text): number | undefined {
  const atOnce = useMemo(() => documentCounts(text, countedAtOnce).words, [text]);
  const [late, setLate] = useState<{ text: Text; words: number } | null>(null);
  useEffect(() => {
    if (atOnce !== undefined) return;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const words = countTextWordsWithin(text, countedPerTask);
      if (words === undefined) channel.port2.postMessage(null);
      else setLate({ text, words });
    };
    const frame = requestAnimationFrame(() => channel.port2.postMessage(null));
    return () => {
      cancelAnimationFrame(frame);
      channel.port1.close();
    };
  }, [text, atOnce]);
  return atOnce ?? (late?.text === text ? late.words : undefined);
}

export function StatusBar(props: StatusBarProps) {
  const { t } = localeBinding();
  const { caret, selectionSize, activeTab, pageIndicator } = props;
  const words = useWordCount(props.docText);
  return (
    <footer className="status-bar">
      {props.opening && (
        <Cell className="status-opening">
          {t("status.opening", { name: props.opening.name, percent: props.opening.percent })}
          <progress max={100} value={props.opening.percent} />
        </Cell>
      )}
      <Cell className="status-caret">{t("status.caret", { line: caret.line, col: caret.col })}</Cell>
      <Cell className="status-count" title={t("status.countTitle")}>
        {t("status.count", {
          chars: formatCount(props.docText.length),
          words: words === undefined ? "…" : formatCount(words),
        })}
      </Cell>
      {selectionSize > 0 && (
        <Cell className="status-selection" title={t("status.selCountTitle")}>
          {t("status.selection", { n: formatCount(selectionSize) })}
        </Cell>
      )}
      <Cell
        className={["status-save", props.saveFailure !== null && "failed", props.outside && `status-${props.outside}`]
          .filter(Boolean)
          .join(" ")}
        title={props.saveFailure ?? undefined}
      >
        {t(saveStateKey(props))}
      </Cell>
      {activeTab && <EncodingChooser eol={activeTab.eol} bom={activeTab.bom} onChange={props.onEncodingChange} />}
      {pageIndicator && (
        <Cell className="status-page">{t("status.page", { cur: pageIndicator.cur, total: pageIndicator.total })}</Cell>
      )}
      <Cell className="status-zoom" title={t("status.zoomTitle")}>
        {t("status.zoom", { n: zoomPercent(props.textZoom) })}
      </Cell>
      <Cell className="status-build" title={BUILD_STAMP_TITLE}>
        {BUILD_STAMP}
      </Cell>
    </footer>
  );
}
