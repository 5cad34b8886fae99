import type { SearchHit } from "../folderSearch";

export interface HitGroup {
  readonly path: string;
  readonly name: string;
  readonly hits: readonly SearchHit[];
}

/** Runs of consecutive hits in the same file, in the order received. */
export function groupHits(hits: readonly SearchHit[]): HitGroup[] {
  const groups: { path: string; name: string; hits: SearchHit[] }[] = [];
  for (const hit of hits) {
    const last = groups[groups.length - 1];
    if (last && last.path === hit.path) last.hits.push(hit);
    else groups.push({ path: hit.path, name: hit.name, hits: [hit] });
  }
  return groups;
}

/** The host stops at this many hits; reaching it means there may be more. */
export const hitLimit = 1000;

export function hitCountText(count: number): string {
  return count >= hitLimit ? `${count}+` : String(count);
}
