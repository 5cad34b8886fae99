// Reparsing a Markdown document after an edit by its top-level blocks.
//
// The Markdown parser's own incremental parse reuses unchanged blocks, but it
// still walks every reused block from the start of the document to its end
// and rebuilds the whole tree, so an edit costs time in proportion to the
// document. Here only the stretch from the block before a change up to the
// first block after it that starts where it started before is parsed; the
// tree is then put together from the old tree's untouched subtrees around it
// and that stretch, so an edit costs what its blocks cost.
//
// A stretch is parsed on its own from the start of a top-level block: the
// parse there depends only on that line and what follows, since the blocks
// before it are closed. It is joined to the old blocks after it at the first
// line where both the old parse and the new one start a top-level block, as
// from there on both parse the same text from the same state. When the new
// parse never meets the old one (a fence opened, everything after it
// changed), the edit falls back to the parser's own incremental parse.

import {
  type Input,
  IterMode,
  NodeProp,
  NodeType,
  Parser,
  type PartialParse,
  Tree,
  TreeBuffer,
  type TreeFragment,
} from "@lezer/common";

interface Span {
  readonly from: number;
  readonly to: number;
}

/// A stretch of the document to parse anew, from `from` up to the first of
/// the old blocks starting at `joins` that the new parse starts a block at
/// too (`join`, once parsed); with no `joins` it runs to the end of the
/// document, or wherever the parse is told to stop.
interface Stretch {
  from: number;
  joins: number[];
  join: number | null;
}

// How many old blocks after a change a stretch may be joined at.
const joinCandidates = 6;

// Beyond this many fragments (code skipped until its language has loaded
// leaves a gap at every such block) the parser's own reuse does better than a
// stretch for every gap.
const maxFragments = 8;

/// Old blocks kept as they were: document positions `from`–`to` of the
/// fragment's tree, which has them at these positions plus `offset`.
interface Kept {
  from: number;
  readonly to: number;
  readonly fragment: TreeFragment;
}

type Piece = Kept | Stretch;

const isKept = (piece: Piece): piece is Kept => "fragment" in piece;

const blockCursor = (tree: Tree) => tree.cursor(IterMode.IgnoreMounts);

/// Where a parse that must cover `gapFrom` onward can start: the line of the
/// last top-level block starting before it, or of an earlier one where that
/// block follows another without a blank line between (an edit in its line
/// can decide whether it interrupts the block before).
function stretchStart(input: Input, fragment: TreeFragment, gapFrom: number): number {
  const cursor = blockCursor(fragment.tree);
  if (!cursor.childBefore(gapFrom + fragment.offset)) return 0;
  for (;;) {
    const start = lineStart(input, Math.max(0, cursor.from - fragment.offset));
    if (start === 0 || followsBlankLine(input, start) || !cursor.prevSibling()) return start;
  }
}

/// Whether the line before the one starting at `pos` holds only blanks.
function followsBlankLine(input: Input, pos: number): boolean {
  return /^[ \t]*$/.test(input.read(lineStart(input, pos - 1), pos - 1));
}

/// The start of the line at `pos`: a block's node begins after its
/// indentation, but a parse of it must read that too.
function lineStart(input: Input, pos: number): number {
  for (let to = pos, size = 256; to > 0; to -= size, size *= 2) {
    const from = Math.max(0, to - size);
    const eol = input.read(from, to).lastIndexOf("\n");
    if (eol >= 0) return from + eol + 1;
  }
  return 0;
}

/// The position after the end of the line at `pos`, so that the parse of a
/// stretch has read the line it is joined at.
function lineEnd(input: Input, pos: number): number {
  for (let from = pos, size = 256; from < input.length; from += size, size *= 2) {
    const eol = input.read(from, Math.min(from + size, input.length)).indexOf("\n");
    if (eol >= 0) return from + eol + 1;
  }
  return input.length;
}

/// The starts of the fragment's first top-level blocks at or after `from`
/// and before `to`.
function joinPoints(fragment: TreeFragment, from: number, to: number): number[] {
  const cursor = blockCursor(fragment.tree);
  const points: number[] = [];
  if (!cursor.childAfter(from + fragment.offset)) return points;
  do {
    const at = cursor.from - fragment.offset;
    if (at >= to) break;
    if (at >= from) points.push(at);
  } while (points.length < joinCandidates && cursor.nextSibling());
  return points;
}

/// The pieces the new tree is made of, or null where the fragments do not
/// describe one document's tree with gaps in it.
function planPieces(fragments: readonly TreeFragment[], input: Input): Piece[] | null {
  const { length } = input;
  if (!fragments.length || fragments.length > maxFragments || fragments.some((f) => !f.tree.type.isTop)) return null;
  const pieces: Piece[] = [];
  // The stretch being parsed, until it is joined to a fragment's blocks.
  let open: Stretch | null = null;
  if (fragments[0].from > 0) pieces.push((open = { from: 0, joins: [], join: null }));
  for (let i = 0; i < fragments.length; i++) {
    const fragment = fragments[i];
    const next = fragments[i + 1];
    if (next && next.from < fragment.to) return null;
    const last = !next && fragment.to >= length;
    // Where the stretch for the gap after this fragment starts.
    const end = last ? length : stretchStart(input, fragment, fragment.to);
    let keptFrom = fragment.from;
    if (open) {
      const joins = joinPoints(fragment, fragment.from, end);
      // No block to join at before the next gap: the stretch runs on across it.
      if (!joins.length) {
        if (last) return pieces;
        continue;
      }
      open.joins = joins;
      keptFrom = joins[0];
    }
    if (end < keptFrom) return null;
    if (end > keptFrom) pieces.push({ from: keptFrom, to: end, fragment });
    if (last) return pieces;
    pieces.push((open = { from: end, joins: [], join: null }));
  }
  return pieces;
}

/// Appends the subtrees of `tree` (set at `base`) lying within `from`–`to`,
/// opening the balancing nodes that cross a boundary. False when a block
/// itself crosses one.
function collect(
  tree: Tree,
  base: number,
  from: number,
  to: number,
  into: { nodes: (Tree | TreeBuffer)[]; positions: number[] },
): boolean {
  for (let i = 0; i < tree.children.length; i++) {
    const child = tree.children[i];
    const start = base + tree.positions[i];
    const end = start + child.length;
    if (end <= from || start >= to) {
      if (start === end && start === from && from < to) {
        into.nodes.push(child);
        into.positions.push(start);
      }
      continue;
    }
    if (start >= from && end <= to) {
      into.nodes.push(child);
      into.positions.push(start);
    } else if (child instanceof Tree && child.type.isAnonymous) {
      if (!collect(child, start, from, to, into)) return false;
    } else {
      return false;
    }
  }
  return true;
}

const hashOf = (tree: Tree) => {
  for (const child of tree.children) {
    const hash = child instanceof Tree ? child.prop(NodeProp.contextHash) : undefined;
    if (hash !== undefined) return hash;
  }
  return undefined;
};

class SplicingParse implements PartialParse {
  private index = 0;
  private current: PartialParse | null = null;
  private readonly parsed: Tree[] = [];
  private fallback: PartialParse | null = null;
  private stop: number | null = null;
  private end: number | null = null;
  private assembled = false;

  constructor(
    private readonly inner: Parser,
    private readonly input: Input,
    private readonly fragments: readonly TreeFragment[],
    private readonly ranges: readonly Span[],
    private readonly pieces: Piece[],
  ) {}

  get parsedPos() {
    if (this.fallback) return this.fallback.parsedPos;
    const stretch = this.pieces.find((piece, i) => i >= this.index && !isKept(piece)) as Stretch | undefined;
    return stretch ? stretch.from : this.input.length;
  }

  get stoppedAt() {
    if (this.fallback) return this.fallback.stoppedAt;
    return this.assembled ? this.end : this.stop;
  }

  stopAt(pos: number) {
    this.stop = pos;
    if (this.fallback) this.fallback.stopAt(pos);
    else if (this.current && !this.currentStretch().joins.length)
      this.current.stopAt(Math.max(pos, this.currentStretch().from + 1));
  }

  private currentStretch() {
    return this.pieces[this.index] as Stretch;
  }

  advance(): Tree | null {
    if (this.fallback) return this.fallback.advance();
    while (this.index < this.pieces.length && isKept(this.pieces[this.index])) this.index++;
    if (this.index === this.pieces.length) return this.assemble();
    const stretch = this.currentStretch();
    const { joins } = stretch;
    if (!this.current) {
      const to = joins.length ? lineEnd(this.input, joins[joins.length - 1]) : this.input.length;
      this.current = this.inner.startParse(this.input, [], [{ from: stretch.from, to }]);
      if (!joins.length && this.stop !== null) this.current.stopAt(Math.max(this.stop, stretch.from + 1));
    }
    const tree = this.current.advance();
    if (!tree) return null;
    this.current = null;
    if (joins.length) {
      const join = joins.find((at) => startsBlockAt(tree, at - stretch.from));
      if (join === undefined) return this.giveUp();
      stretch.join = join;
      const kept = this.pieces[this.index + 1];
      if (kept && isKept(kept)) kept.from = join;
    }
    this.parsed[this.index++] = tree;
    return null;
  }

  private assemble(): Tree | null {
    const into = { nodes: [] as (Tree | TreeBuffer)[], positions: [] as number[] };
    let end = this.input.length;
    let top: Tree | null = null;
    for (let i = 0; i < this.pieces.length; i++) {
      const piece = this.pieces[i];
      if (isKept(piece)) {
        const { fragment } = piece;
        top ??= fragment.tree;
        if (!collect(fragment.tree, -fragment.offset, piece.from, piece.to, into)) return this.giveUp();
      } else {
        const tree = this.parsed[i];
        top ??= tree;
        const to = piece.join ?? piece.from + tree.length;
        if (!collect(tree, piece.from, piece.from, to, into)) return this.giveUp();
        if (piece.join === null) end = to;
      }
    }
    if (!top) return this.giveUp();
    this.assembled = true;
    if (end < this.input.length) this.end = end;
    const hash = hashOf(top);
    const props: [NodeProp<number>, number][] | undefined =
      hash === undefined ? undefined : [[NodeProp.contextHash, hash]];
    return new Tree(top.type, into.nodes, into.positions, end).balance({
      makeTree: (children, positions, length) => new Tree(NodeType.none, children, positions, length, props),
    });
  }

  /// The new parse did not meet the old one: parse the usual way.
  private giveUp(): null {
    this.fallback = this.inner.startParse(this.input, this.fragments, this.ranges);
    if (this.stop !== null) this.fallback.stopAt(this.stop);
    return null;
  }
}

/// Whether the top level of `tree` has a block starting at `pos`.
function startsBlockAt(tree: Tree, pos: number): boolean {
  const cursor = blockCursor(tree);
  return cursor.childAfter(pos) && cursor.from === pos;
}

/// Wraps a Markdown parser (with its nested languages) so that a parse given
/// the fragments of an earlier tree reparses only the blocks around the gaps
/// between them.
export class BlockSplicingParser extends Parser {
  constructor(readonly inner: Parser) {
    super();
  }

  createParse(input: Input, fragments: readonly TreeFragment[], ranges: readonly Span[]): PartialParse {
    const whole = ranges.length === 1 && ranges[0].from === 0 && ranges[0].to === input.length;
    const pieces = whole ? planPieces(fragments, input) : null;
    return pieces
      ? new SplicingParse(this.inner, input, fragments, ranges, pieces)
      : this.inner.startParse(input, fragments, ranges);
  }
}
