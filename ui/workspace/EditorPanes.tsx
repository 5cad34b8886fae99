// The editor row: the main pane, and in the side-by-side layout the divider
// and the source pane, kept in step with it. The row carries the text zoom;
// the main pane carries the page style.

import {
  memo,
  useEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type PointerEvent as ReactPointerEvent,
} from "react";
import type { EditorView } from "@codemirror/view";
import {
  type FormatName,
  type SyntaxTarget,
  layoutFlags,
  pageScale,
  paperWidthAt,
  splitAt,
  MarkdownEditor,
  type EditorHandle,
  type PastedImage,
  createPaneSync,
  SourcePane,
  type SourcePaneHandle,
  editorThemeId,
} from "../editor";
import { localeBinding } from "../i18n";
import type { Settings } from "./settings";
import { welcomeDocument } from "./welcome";
import type { Workspace } from "./workspace";
import "../styles/panes.css";
import "../styles/pages.css";

export interface EditorPanesProps {
  readonly workspace: Workspace;
  readonly settings: Settings;
  readonly textZoom: number;
  /** The active document has a line too long to draw: it is shown as source, unwrapped. */
  readonly plain: boolean;
  onCaretLine(line: number, column: number): void;
  onSelInfo(count: number): void;
  onActiveFormats(formats: ReadonlySet<FormatName>): void;
  onSyntaxTarget(target: SyntaxTarget): void;
  /** The paper width the handle was released at. */
  onPaperWidth(width: number): void;
  onPasteImage(image: PastedImage): Promise<string | null>;
}

/** Follows a pointer pressed on `event`'s target until the button is released. */
function dragWith(event: ReactPointerEvent, move: (x: number) => void, done: () => void): void {
  event.preventDefault();
  const target = event.currentTarget as HTMLElement;
  target.setPointerCapture(event.pointerId);
  const onMove = (e: PointerEvent) => move(e.clientX);
  const onUp = () => {
    target.removeEventListener("pointermove", onMove);
    target.removeEventListener("pointerup", onUp);
    target.removeEventListener("lostpointercapture", onUp);
    done();
  };
  target.addEventListener("pointermove", onMove);
  target.addEventListener("pointerup", onUp);
  target.addEventListener("lostpointercapture", onUp);
}

export const EditorPanes = memo(function EditorPanes(props: EditorPanesProps) {
  const { workspace, settings, textZoom } = props;
  const { t } = localeBinding();
  const layout = layoutFlags(settings.defaultLayout);
  const live = layout.live && !props.plain;
  const both = layout.both;
  const latest = useRef(props);
  latest.current = props;
  const row = useRef<HTMLDivElement>(null);
  const mainView = useRef<EditorView | null>(null);
  const source = useRef<SourcePaneHandle | null>(null);
  const [split, setSplit] = useState(50);
  const [draggedPaperWidth, setDraggedPaperWidth] = useState<number | null>(null);
  const [sync] = useState(() =>
    createPaneSync({
      zoom: () => latest.current.textZoom,
      setSpacers: (entries) => source.current?.setSpacers(entries),
    }),
  );
  useEffect(() => () => sync.dispose(), [sync]);

  const attachMain = useMemo(
    () => (handle: EditorHandle) => {
      mainView.current = handle.view;
      handle.view.scrollDOM.addEventListener("scroll", () => sync.mainScrolled());
      workspace.attachEditor(handle);
    },
    [sync, workspace],
  );

  // The source pane is made with the text of the moment the layout is chosen.
  const sourceText = useMemo(() => (both ? (mainView.current?.state.doc.toString() ?? "") : ""), [both]);
  const attachSource = useMemo(
    () => (handle: SourcePaneHandle) => {
      source.current = handle;
      sync.attach(mainView.current, handle.view);
      workspace.setCompanionPane({
        replaceText(text) {
          handle.setDoc(text.toString());
          sync.sourceReplaced();
        },
      });
    },
    [sync, workspace],
  );
  useEffect(() => {
    if (!both) return;
    return () => {
      source.current = null;
      workspace.setCompanionPane(null);
      sync.attach(mainView.current, null);
    };
  }, [both, sync, workspace]);

  const dragDivider = (event: ReactPointerEvent) => {
    const box = row.current!.getBoundingClientRect();
    document.body.style.cursor = "col-resize";
    dragWith(
      event,
      (x) => setSplit(splitAt(x, box.left, box.width)),
      () => {
        document.body.style.cursor = "";
      },
    );
  };

  const dragPaper = (event: ReactPointerEvent) => {
    const pane = (event.currentTarget as HTMLElement).parentElement!.getBoundingClientRect();
    const centre = pane.left + pane.width / 2;
    let width = settings.paperWidth;
    dragWith(
      event,
      (x) => {
        width = paperWidthAt(x, centre, latest.current.textZoom);
        setDraggedPaperWidth(width);
      },
      () => {
        latest.current.onPaperWidth(width);
        setDraggedPaperWidth(null);
      },
    );
  };

  const theme = editorThemeId(settings.appTheme);
  // Beside a page, source lines take the page's type size, so that plain
  // lines are as tall on both sides and only the taller renderings need space.
  const onPage = live && (settings.pageStyle === "paper" || settings.pageStyle === "a4");
  const sourceFontSize = onPage ? Math.round(settings.fontSize * pageScale * 100) / 100 : settings.fontSize;
  const paperWidth = draggedPaperWidth ?? settings.paperWidth;
  const mainStyle = {
    width: both ? `${split}%` : "100%",
    "--paper-w": `${paperWidth}px`,
    "--page-scale": pageScale,
    "--doc-font": `${settings.fontSize}px`,
  } as CSSProperties;

  return (
    <div
      className={textZoom !== 1 ? "split zoomed" : "split"}
      style={{ "--content-zoom": textZoom } as CSSProperties}
      ref={row}
    >
      <div className={live ? `pane editor-pane page-${settings.pageStyle}` : "pane editor-pane"} style={mainStyle}>
        <div className="pane-header">
          <span className="pane-dot src" />
          {live ? t("layout.live") : t("layout.sourceShort")}
        </div>
        <MarkdownEditor
          initialDoc={welcomeDocument}
          onCreated={attachMain}
          onChange={workspace.editorChanged}
          onDocChange={sync.mainUpdated}
          onGeometry={sync.alignSourceSpacers}
          onCaretLine={props.onCaretLine}
          onSelInfo={props.onSelInfo}
          onActiveFormats={props.onActiveFormats}
          onSyntaxTarget={props.onSyntaxTarget}
          theme={theme}
          showLineNumbers={settings.lineNumbers}
          wordWrap={settings.wordWrap && !props.plain}
          livePreview={live}
          fontFamily={settings.fontFamily}
          fontSize={settings.fontSize}
          cleanAiPaste={settings.cleanAiPaste}
          onPasteImage={props.onPasteImage}
        />
        {live && settings.pageStyle === "paper" && (
          <div className="paper-resizer" title={t("app.dividerTitle")} onPointerDown={dragPaper} />
        )}
      </div>
      {both && (
        <>
          <div className="divider" title={t("app.dividerTitle")} onPointerDown={dragDivider} />
          <div className="pane source-pane" style={{ width: `${100 - split}%` }}>
            <div className="pane-header">
              <span className="pane-dot prev" />
              ソース
            </div>
            <SourcePane
              initialDoc={sourceText}
              onCreated={attachSource}
              onDocChange={sync.sourceUpdated}
              onScroll={sync.sourceScrolled}
              onMeasured={sync.sourceMeasured}
              theme={theme}
              fontFamily={settings.fontFamily}
              fontSize={sourceFontSize}
              showLineNumbers={settings.lineNumbers}
            />
          </div>
        </>
      )}
    </div>
  );
});
