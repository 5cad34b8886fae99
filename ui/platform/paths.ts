// Path helpers shared by every folder of the page. Both "\" and "/"
// separate, whatever the host's own separator.

const separator = /[\\/]/;

export function baseName(path: string): string {
  const pieces = path.split(separator);
  const last = pieces[pieces.length - 1];
  return last === "" ? path : last;
}

export function dirName(path: string): string {
  const cut = Math.max(path.lastIndexOf("\\"), path.lastIndexOf("/"));
  return cut < 0 ? "" : path.slice(0, cut);
}

/** "/x", "\\server\x" or "C:\x": a path that does not depend on a working folder. */
export function isAbsolutePath(path: string): boolean {
  return /^(\/|\\\\|[A-Za-z]:[\\/])/.test(path);
}

/** The ending a chosen file name gets: `add`, unless it already ends in one of `keep`. */
export interface FileEnding {
  readonly add: string;
  readonly keep: readonly string[];
}

/** The path as chosen when it ends in a kept extension (in any case), else with the added one. */
export function withEnding(path: string, ending: FileEnding): string {
  const lower = path.toLowerCase();
  return ending.keep.some((extension) => lower.endsWith(`.${extension.toLowerCase()}`))
    ? path
    : `${path}.${ending.add}`;
}

export function stripMarkdownExtension(name: string): string {
  return name.replace(/\.(md|markdown)$/i, "");
}

/** Case-sensitive, like the paths the host hands out. */
export function isSameOrInside(parent: string, path: string): boolean {
  const base = parent.replace(/[\\/]+$/, "");
  return path === base || path.startsWith(base + "\\") || path.startsWith(base + "/");
}

/**
 * A "/"-separated path from `folder` to `target`, for links written into a
 * document. Pieces are compared without regard to case; when nothing is left
 * to write, the target comes back as it is.
 */
export function relativePath(folder: string, target: string): string {
  // Empty pieces from doubled or trailing separators would otherwise turn into
  // a leading "/" and make the link absolute.
  const from = folder.split(separator).filter((piece) => piece !== "");
  const to = target.split(separator).filter((piece) => piece !== "");
  let common = 0;
  while (common < from.length && common < to.length && sameIgnoringCase(from[common], to[common])) common++;
  const pieces = [...from.slice(common).map(() => ".."), ...to.slice(common)];
  return pieces.length === 0 ? target : pieces.join("/");
}

function sameIgnoringCase(a: string, b: string): boolean {
  return a.toLowerCase() === b.toLowerCase();
}

/** `folder` joined with `name` by `separator`, without doubling one already there. */
export function joinPath(folder: string, name: string, separator: string): string {
  return /[\\/]$/.test(folder) ? folder + name : folder + separator + name;
}
