/** Tree rows step in by depth, so a row's parent is always to its left. */
export function rowIndent(depth: number): string {
  return `calc(0.4rem + ${0.8 * depth}rem)`;
}
