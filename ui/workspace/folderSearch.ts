// The folder search behind the sidebar's box: one host search 250 ms after
// the last change of folder or query. Requests already sent run to their end,
// but only the answer to the latest one is shown, so a slow answer to an
// earlier query never replaces the hits of the query now in the box.

import { reportFailure, type SearchHit } from "../platform";

export type { SearchHit };

export interface SearchView {
  readonly results: readonly SearchHit[];
  readonly searching: boolean;
  /** The last search failed; its results are empty. */
  readonly failed: boolean;
}

export const searchDelayMs = 250;

export interface FolderSearch {
  /** Call on every change of the folder or the query. */
  changed(folder: string | null, query: string): void;
  stop(): void;
}

export function createFolderSearch(
  search: (dir: string, query: string) => Promise<readonly SearchHit[]>,
  show: (view: Partial<SearchView>) => void,
): FolderSearch {
  let timer: ReturnType<typeof setTimeout> | undefined;
  // Counts the changes; an answer is shown only while its count is the latest.
  let generation = 0;

  function cancel(): void {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  }

  return {
    changed(folder, query) {
      cancel();
      const asked = ++generation;
      if (!folder || query.trim() === "") {
        show({ results: [], searching: false, failed: false });
        return;
      }
      show({ searching: true });
      timer = setTimeout(async () => {
        timer = undefined;
        let answer: Partial<SearchView>;
        try {
          const hits = await search(folder, query);
          answer = { results: Array.isArray(hits) ? hits : [], failed: false };
        } catch (error) {
          void reportFailure({ background: `search for ${query} in ${folder} failed` }, error);
          answer = { results: [], failed: true };
        }
        if (asked === generation) show({ ...answer, searching: false });
      }, searchDelayMs);
    },
    stop() {
      cancel();
      generation++;
    },
  };
}
