import { describe, expect, it } from "vitest";
import type { FormatName, SyntaxTarget } from "../../ui/editor/formatState";
import { sameFormats, sameSyntaxTarget, unlessSame } from "../../ui/workspace/caretReports";

const formats = (...names: FormatName[]): ReadonlySet<FormatName> => new Set(names);

describe("caret reports", () => {
  it.each([
    [formats(), formats(), true],
    [formats("bold"), formats("bold"), true],
    [formats("bold", "italic"), formats("italic", "bold"), true],
    [formats("bold"), formats(), false],
    [formats(), formats("bold"), false],
    [formats("bold"), formats("italic"), false],
    [formats("bold", "italic"), formats("bold", "strike"), false],
  ])("formats %j and %j are the same: %s", (a, b, same) => {
    expect(sameFormats(a, b)).toBe(same);
  });

  const target = (from: number, to: number, text: string): SyntaxTarget => ({ from, to, text });

  it.each([
    [target(0, 0, ""), target(0, 0, ""), true],
    [target(3, 9, "**bold**"), target(3, 9, "**bold**"), true],
    [target(3, 9, "**bold**"), target(4, 10, "**bold**"), false],
    [target(3, 9, "**bold**"), target(3, 10, "**bold**"), false],
    [target(3, 9, "**bold**"), target(3, 9, "**bolt**"), false],
  ])("targets %j and %j are the same: %s", (a, b, same) => {
    expect(sameSyntaxTarget(a, b)).toBe(same);
  });

  it("keeps the shown value for a report equal to it and shows any other", () => {
    const shown = target(3, 9, "**bold**");
    const equal = target(3, 9, "**bold**");
    const moved = target(4, 10, "**bold**");
    expect(unlessSame(sameSyntaxTarget, equal)(shown)).toBe(shown);
    expect(unlessSame(sameSyntaxTarget, moved)(shown)).toBe(moved);
  });
});
