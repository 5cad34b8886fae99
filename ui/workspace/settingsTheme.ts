import { useEffect } from "react";
import "../styles/themes.css";

// Until the attribute is first set the stylesheet shows the light values.
export function applyAppTheme(theme: string, root: Element = document.documentElement): void {
  root.setAttribute("data-app-theme", theme);
}

/** Keeps the root's theme attribute equal to `theme`, from the first paint on. */
export function useAppTheme(theme: string): void {
  useEffect(() => applyAppTheme(theme), [theme]);
}
