export declare const CARET: "‸";
export declare const OPEN: "⟨";
export declare const CLOSE: "⟩";
export declare function parseSelection(marked: string): { text: string; ranges: [anchor: number, head: number][] };
export declare function markSelection(
  text: string,
  ranges: readonly { readonly from: number; readonly to: number }[],
): string;
