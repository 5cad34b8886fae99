// The page's map of host commands is written by hand beside the host's own
// table; a command or parameter that differs between the two would compile
// and then be refused by the host at run time.

import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";

const root = new URL("../../", import.meta.url);
const read = (path: string) => readFileSync(new URL(path, root), "utf8");

const tsTypeOfKind: Record<string, string> = {
  text: "string",
  path: "string",
  name: "string",
  boolean: "boolean",
  paths: "readonly string[]",
};

/** Each command of the host's table with its parameters as the page would type them. */
function hostTable(): Record<string, Record<string, string>> {
  const source = read("src/core/commands.cpp");
  const table: Record<string, Record<string, string>> = {};
  for (const entry of source.matchAll(/\{"(\w+)",\s*Runs::\w+,\s*\{((?:\{"\w+", Kind::\w+\},?\s*)*)\}/g)) {
    table[entry[1]] = Object.fromEntries(
      [...entry[2].matchAll(/\{"(\w+)", Kind::(\w+)\}/g)].map(([, name, kind]) => [name, tsTypeOfKind[kind]]),
    );
  }
  return table;
}

/** Each entry of `HostCommands` with its argument members. */
function pageMap(): Record<string, Record<string, string>> {
  const source = read("ui/platform/hostApi.ts");
  const body = source.slice(source.indexOf("export interface HostCommands {"));
  const map: Record<string, Record<string, string>> = {};
  for (const entry of body.slice(0, body.indexOf("\n}")).matchAll(/^\s+(\w+): \{ args: (NoArgs|\{([^}]*)\});/gm)) {
    map[entry[1]] = Object.fromEntries(
      (entry[3] ?? "")
        .split(";")
        .map((member) => member.trim())
        .filter((member) => member !== "")
        .map((member) => member.split(/:\s*/)),
    );
  }
  return map;
}

describe("host commands", () => {
  it("are typed on the page with exactly the host's names and parameters", () => {
    const host = hostTable();
    expect(Object.keys(host).length).toBeGreaterThan(0);
    expect(pageMap()).toEqual(host);
  });
});
