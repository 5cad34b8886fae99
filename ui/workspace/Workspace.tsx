// The page's root: the window frame around the one main editor, bound to the
// workspace's tabs, with the menus, bars and dialogs.

import { useCallback, useEffect, useMemo, useState, useSyncExternalStore, type CSSProperties } from "react";
import {
  syntaxEdit,
  type FormatName,
  type SyntaxTarget,
  FormatToolbar,
  type MarkdownCommand,
  SyntaxBar,
  tooLongToDraw,
} from "../editor";
import { pastedImageHandler } from "./pastedImages";
import { localeBinding } from "../i18n";
import { buildPrintCss } from "../render";
import { sameFormats, sameSyntaxTarget, unlessSame } from "./caretReports";
import {
  AboutDialog,
  DiskChangeBar,
  EditorArea,
  LongLineBar,
  FrameBody,
  GoToLineDialog,
  HelpDialog,
  PageFrame,
  SettingsDialog,
  StatusBar,
  TabStrip,
  TitleBar,
  usePageIndicator,
  type Caret,
} from "./chrome";
import { commandAvailable, runCommandIn } from "./commands";
import { createDocumentOutput } from "./documentOutput";
import { FileTypeIcon } from "./fileIcons";
import { MenuBar } from "./MenuBar";
import { buildMenuModel } from "./menuModel";
import type { SettingsStore } from "./settingsStore";
import { useSettings } from "./settingsStore";
import { Sidebar, SidebarResizer, widthOnRelease, type SidebarCallbacks } from "./sidebar";
import { useAppTheme } from "./settingsTheme";
import { EditorPanes } from "./EditorPanes";
import { FontSelect, LayoutSelect, useCtrlWheelZoom, ZoomControl } from "./ViewControls";
import { useWindowShortcuts } from "./windowShortcuts";
import { bridgeHost } from "./bridgeHost";
import { createWorkspace } from "./workspace";
import { workspaceCommandTable, type WorkspaceDialog } from "./workspaceCommands";
import { activeDirty, activeOutsideStatus, activeSaveFailure, activeTab, currentPath } from "./workspaceState";
import "../styles/print.css";
import "../styles/sidebar.css";
import "../styles/workspace.css";

export interface WorkspaceProps {
  readonly settingsStore: SettingsStore;
}

const noDialogs: Readonly<Record<WorkspaceDialog, boolean>> = {
  help: false,
  about: false,
  settings: false,
  goToLine: false,
};
const noFormats: ReadonlySet<FormatName> = new Set();
const noTarget: SyntaxTarget = { from: 0, to: 0, text: "" };

export function Workspace({ settingsStore }: WorkspaceProps) {
  const [workspace] = useState(() => createWorkspace(settingsStore, bridgeHost));
  const state = useSyncExternalStore(workspace.subscribe, workspace.get);
  const settings = useSettings(settingsStore);
  const { locale } = localeBinding();
  const [dialogs, setDialogs] = useState(noDialogs);
  const [caret, setCaret] = useState<Caret>({ line: 1, col: 1 });
  const [selectionSize, setSelectionSize] = useState(0);
  const [activeFormats, setActiveFormats] = useState(noFormats);
  const [syntaxTarget, setSyntaxTarget] = useState(noTarget);
  // The width being dragged; otherwise the sidebar is as wide as the settings say.
  const [draggedWidth, setDraggedWidth] = useState<number | null>(null);

  useAppTheme(settings.appTheme);
  useCtrlWheelZoom(workspace.stepTextZoom);
  useEffect(() => workspace.start(), [workspace]);
  useEffect(() => {
    void settingsStore.adoptSettingsFile();
  }, [settingsStore]);

  const showDialog = useCallback((dialog: WorkspaceDialog, open: boolean) => {
    setDialogs((shown) => ({ ...shown, [dialog]: open }));
  }, []);
  const table = useMemo(
    () =>
      workspaceCommandTable(workspace, settingsStore, createDocumentOutput(workspace, settingsStore), (dialog) =>
        showDialog(dialog, true),
      ),
    [workspace, settingsStore, showDialog],
  );
  const runCommand = useCallback((id: string) => runCommandIn(table, id), [table]);
  useWindowShortcuts(workspace, runCommand);

  const menus = useMemo(
    () =>
      buildMenuModel({
        settings,
        locale,
        showAll: state.showAll,
        recentFiles: state.recentFiles,
        isAvailable: (id) => commandAvailable(table, id),
      }),
    [settings, locale, state.showAll, state.recentFiles, table],
  );

  const view = workspace.view();
  const pageIndicator = usePageIndicator(view, caret, settings.pageStyle, settings.defaultLayout);
  const live = settings.defaultLayout !== "source";
  const updateSettings = settingsStore.update;

  const storePastedImage = useMemo(() => pastedImageHandler(workspace, settingsStore), [workspace, settingsStore]);

  const runOnEditor = useCallback(
    (command: MarkdownCommand) => {
      if (view) command(view);
    },
    [view],
  );
  const commitSyntax = useCallback(
    (target: SyntaxTarget, text: string) => {
      if (!view) return;
      // An edit belongs to the text it was made from. When that text is no
      // longer there (another tab, a shortcut that replaced the document), it
      // is dropped rather than written over something else.
      if (view.state.sliceDoc(target.from, target.to) !== target.text) return;
      view.dispatch(syntaxEdit(view.state, target.from, target.to, text));
      view.focus();
    },
    [view],
  );
  // Each caret report is a new value: the page indicator is measured again on every one.
  const reportCaret = useCallback((line: number, col: number) => setCaret({ line, col }), []);
  const reportFormats = useCallback(
    (formats: ReadonlySet<FormatName>) => setActiveFormats(unlessSame(sameFormats, formats)),
    [],
  );
  const reportSyntaxTarget = useCallback(
    (target: SyntaxTarget) => setSyntaxTarget(unlessSame(sameSyntaxTarget, target)),
    [],
  );

  // A keystroke changes the text, the caret and the counts. The parts below
  // do not show them and are kept from one render to the next, so typing
  // redraws only what it changes.
  const titleBar = useMemo(
    () => (
      <TitleBar>
        <MenuBar menus={menus} onCommand={runCommand} />
      </TitleBar>
    ),
    [menus, runCommand],
  );
  const toolbar = useMemo(
    () => (
      <FormatToolbar
        onRun={runOnEditor}
        onFile={runCommand}
        activeFormats={activeFormats}
        right={
          <>
            <FontSelect
              value={settings.fontFamily}
              onChange={(fontFamily) => {
                updateSettings({ ...settingsStore.get(), fontFamily });
                workspace.view()?.focus();
              }}
            />
            <ZoomControl zoom={state.textZoom} onStep={workspace.stepTextZoom} />
          </>
        }
      />
    ),
    [
      runOnEditor,
      runCommand,
      activeFormats,
      settings.fontFamily,
      state.textZoom,
      updateSettings,
      settingsStore,
      workspace,
    ],
  );
  const tabStrip = useMemo(
    () => (
      <TabStrip
        tabs={state.tabs}
        activeTabId={state.activeTabId}
        onSelect={workspace.switchTab}
        onClose={workspace.closeTab}
        onNew={workspace.newDocument}
        outside={state.outside}
        renderIcon={(name) => <FileTypeIcon name={name} size={15} />}
        slot={
          <LayoutSelect
            value={settings.defaultLayout}
            onChange={(defaultLayout) => {
              updateSettings({ ...settingsStore.get(), defaultLayout });
              workspace.view()?.focus();
            }}
          />
        }
      />
    ),
    [state.tabs, state.activeTabId, state.outside, settings.defaultLayout, updateSettings, settingsStore, workspace],
  );
  const outside = activeOutsideStatus(state);
  const changedTab = outside === "changed" ? activeTab(state) : undefined;
  const diskNotice = changedTab?.path ? (
    <DiskChangeBar
      name={changedTab.title}
      onChoose={(choice) => {
        workspace.resolveOutsideChange(choice);
        workspace.view()?.focus();
      }}
    />
  ) : undefined;
  // Only the active text's changed pieces are measured again after an edit.
  const plain = tooLongToDraw(state.docText);
  const notice = (
    <>
      {diskNotice}
      {plain && <LongLineBar />}
    </>
  );
  const storePaperWidth = useCallback(
    (paperWidth: number) => updateSettings({ ...settingsStore.get(), paperWidth }),
    [updateSettings, settingsStore],
  );
  const editorPanes = (
    <EditorPanes
      workspace={workspace}
      settings={settings}
      textZoom={state.textZoom}
      plain={plain}
      onCaretLine={reportCaret}
      onSelInfo={setSelectionSize}
      onActiveFormats={reportFormats}
      onSyntaxTarget={reportSyntaxTarget}
      onPaperWidth={storePaperWidth}
      onPasteImage={storePastedImage}
    />
  );
  const maxLine = view ? view.state.doc.lines : 1;
  const dialogViews = useMemo(
    () => (
      <>
        <HelpDialog open={dialogs.help} onClose={() => showDialog("help", false)} />
        <AboutDialog open={dialogs.about} onClose={() => showDialog("about", false)} />
        <SettingsDialog
          open={dialogs.settings}
          settings={settings}
          onChange={updateSettings}
          onClose={() => showDialog("settings", false)}
        />
        <GoToLineDialog
          open={dialogs.goToLine}
          maxLine={maxLine}
          onGo={workspace.goToLine}
          onClose={() => showDialog("goToLine", false)}
        />
      </>
    ),
    [dialogs, settings, maxLine, updateSettings, showDialog, workspace],
  );
  const sidebarCallbacks = useMemo<SidebarCallbacks>(() => {
    const { folders } = workspace;
    return {
      openFolder: () => void folders.openFolder(),
      selectFile: (path) => void workspace.openPath(path),
      selectImage: folders.insertImageLink,
      create: (dir, name, asFolder) => void folders.createEntry(dir, name, asFolder),
      rename: (path, name, isFolder) => void folders.renameEntry(path, name, isFolder),
      remove: (node) => void folders.trashEntry(node),
      queryChanged: folders.setSearchQuery,
      openHit: folders.openHit,
      toggleShowAll: folders.setShowAll,
      leave: () => workspace.view()?.focus(),
    };
  }, [workspace]);
  const sidebarWidth = draggedWidth ?? settings.sidebarWidth;
  const activePath = currentPath(state);
  const releaseSidebar = useCallback(
    (width: number) => {
      setDraggedWidth(null);
      updateSettings({ ...settingsStore.get(), ...widthOnRelease(width) });
    },
    [updateSettings, settingsStore],
  );
  const sidebar = useMemo(
    () =>
      settings.sidebarVisible && (
        <Sidebar
          folder={state.folder}
          tree={state.tree}
          treeFailed={state.treeFailed}
          currentPath={activePath}
          query={state.searchQuery}
          results={state.searchResults}
          searching={state.searching}
          searchFailed={state.searchFailed}
          showAll={state.showAll}
          callbacks={sidebarCallbacks}
        />
      ),
    // Only the sidebar's own part of the state: typing in the editor leaves it as it is.
    [
      settings.sidebarVisible,
      state.folder,
      state.tree,
      state.treeFailed,
      activePath,
      state.searchQuery,
      state.searchResults,
      state.searching,
      state.searchFailed,
      state.showAll,
      sidebarCallbacks,
    ],
  );

  const printCss = useMemo(
    () => buildPrintCss({ fontFamily: settings.fontFamily, fontSizePx: settings.fontSize }),
    [settings.fontFamily, settings.fontSize],
  );

  return (
    <>
      <div className="app-root">
        <PageFrame>
          {titleBar}
          {toolbar}
          {live && !plain && <SyntaxBar target={syntaxTarget} onCommit={commitSyntax} />}
          <FrameBody style={{ "--sidebar-w": `${sidebarWidth}px` } as CSSProperties}>
            {sidebar}
            {settings.sidebarVisible && (
              <SidebarResizer width={sidebarWidth} onDrag={setDraggedWidth} onRelease={releaseSidebar} />
            )}
            <EditorArea tabStrip={tabStrip} notice={notice}>
              {editorPanes}
            </EditorArea>
          </FrameBody>
          <StatusBar
            caret={caret}
            docText={state.docText}
            selectionSize={selectionSize}
            saving={state.saving}
            opening={state.opening}
            activeDirty={activeDirty(state)}
            currentPath={currentPath(state)}
            outside={outside}
            saveFailure={activeSaveFailure(state)}
            activeTab={activeTab(state)}
            pageIndicator={pageIndicator}
            textZoom={state.textZoom}
            onEncodingChange={workspace.setActiveEncoding}
          />
        </PageFrame>
      </div>
      {dialogViews}
      <style>{printCss}</style>
      {state.printHtml !== null && <div className="print-root" dangerouslySetInnerHTML={{ __html: state.printHtml }} />}
    </>
  );
}
