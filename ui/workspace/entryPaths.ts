// How paths change when the sidebar renames an entry, and how an image is
// named from the document that links it.

import { baseName, isSameOrInside } from "../platform";

/**
 * Where a path lands when `from` is renamed to `to`: a file moves only
 * itself, a folder everything inside it. Null for paths not affected.
 */
export function movedPath(from: string, to: string, path: string, isFolder: boolean): string | null {
  if (!isFolder) return path === from ? to : null;
  if (!isSameOrInside(from, path)) return null;
  return to + path.slice(from.replace(/[\\/]+$/, "").length);
}

/** The recent files after a rename: moved entries rewritten, then duplicates dropped keeping the first. */
export function recentAfterRename(list: readonly string[], from: string, to: string, isFolder: boolean): string[] {
  const moved = list.map((path) => movedPath(from, to, path, isFolder) ?? path);
  return [...new Set(moved)];
}

const pieces = (path: string) => path.split(/[\\/]/).filter((piece) => piece !== "");

/**
 * The link target of an image seen from the folder `base`: a "/"-separated
 * relative path, compared with case as the file system names it. Paths with
 * nothing in common (another drive or mount) are linked by the image's own
 * path, since climbing to the root and down again says nothing useful.
 */
export function imageLinkTarget(base: string | null, image: string): string {
  if (!base) return baseName(image);
  const from = pieces(base);
  const to = pieces(image);
  let common = 0;
  while (common < from.length && common < to.length && from[common] === to[common]) common++;
  if (common === 0) return image;
  return [...from.slice(common).map(() => ".."), ...to.slice(common)].join("/");
}

/**
 * A link target as a Markdown link destination. A plain target is written as
 * it is; one with spaces, parentheses or angle brackets would end the link
 * early or not be read as one, so it goes inside angle brackets.
 */
export function linkDestination(target: string): string {
  if (!/[\s()<>]/.test(target)) return target;
  return `<${target.replace(/[<>]/g, "\\$&")}>`;
}
