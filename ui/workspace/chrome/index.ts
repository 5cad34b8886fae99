export { AboutDialog, type AboutDialogProps } from "./AboutDialog";
export { GoToLineDialog, type GoToLineDialogProps } from "./GoToLineDialog";
export { HelpDialog, type HelpDialogProps } from "./HelpDialog";
export { EditorArea, FrameBody, PageFrame, type EditorAreaProps } from "./PageFrame";
export { usePageIndicator, type PageIndicator } from "./pageIndicator";
export { SettingsDialog, type SettingsDialogProps } from "./SettingsDialog";
export { StatusBar, type Caret, type StatusBarProps } from "./StatusBar";
export { TabStrip, type TabStripProps } from "./TabStrip";
export { TitleBar, type TitleBarProps } from "./TitleBar";
