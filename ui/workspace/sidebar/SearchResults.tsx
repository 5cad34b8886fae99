import { memo, type KeyboardEvent } from "react";
import { localeBinding } from "../../i18n";
import type { SearchHit } from "../folderSearch";
import { highlightMatches } from "./highlightMatches";
import { groupHits, hitCountText } from "./hitGroups";

export interface SearchResultsProps {
  query: string;
  hits: readonly SearchHit[];
  searching: boolean;
  failed: boolean;
  onOpenHit(hit: SearchHit): void;
  /** Escape: the focus goes back to the search box. */
  onLeave(): void;
}

/** Moves the focus among the hit rows with the arrow keys. */
function stepFocus(event: KeyboardEvent<HTMLDivElement>, onLeave: () => void): void {
  const rows = [...event.currentTarget.querySelectorAll<HTMLElement>(".hit-row")];
  const at = rows.indexOf(document.activeElement as HTMLElement);
  let next: number;
  if (event.key === "ArrowDown") next = Math.min(at + 1, rows.length - 1);
  else if (event.key === "ArrowUp") {
    if (at <= 0) {
      event.preventDefault();
      onLeave();
      return;
    }
    next = at - 1;
  } else if (event.key === "Home") next = 0;
  else if (event.key === "End") next = rows.length - 1;
  else if (event.key === "Escape") {
    event.preventDefault();
    onLeave();
    return;
  } else return;
  event.preventDefault();
  rows[next]?.focus();
}

export const SearchResults = memo(function SearchResults({
  query,
  hits,
  searching,
  failed,
  onOpenHit,
  onLeave,
}: SearchResultsProps) {
  const { t } = localeBinding();
  if (hits.length === 0) {
    let text: string;
    if (searching) text = t("sidebar.searching");
    else if (failed) text = t("sidebar.searchFailed");
    else text = t("sidebar.noMatch", { query });
    return <div className="sidebar-note">{text}</div>;
  }
  const groups = groupHits(hits);
  return (
    <div className="search-results" role="list" onKeyDown={(event) => stepFocus(event, onLeave)}>
      <div className="search-summary">
        {t("sidebar.summary", { count: hitCountText(hits.length), files: groups.length })}
      </div>
      {groups.map((group, g) => (
        <div key={`${g}:${group.path}`} className="hit-group">
          <div className="hit-file" title={group.path}>
            {group.name}
          </div>
          {group.hits.map((hit, i) => (
            <div
              key={i}
              className="hit-row"
              role="listitem"
              tabIndex={-1}
              title={t("sidebar.hitLineTitle", { line: hit.line })}
              onClick={() => onOpenHit(hit)}
              onKeyDown={(event) => {
                if (event.key !== "Enter") return;
                event.preventDefault();
                onOpenHit(hit);
              }}
            >
              <span className="hit-line">{hit.line}</span>
              <span className="hit-text">{highlightMatches(hit.text, query)}</span>
            </div>
          ))}
        </div>
      ))}
    </div>
  );
});
