export { Sidebar, type SidebarCallbacks } from "./Sidebar";
export { SidebarResizer } from "./SidebarResizer";
export { widthOnRelease } from "./sidebarWidth";
