// The page's maps of host commands and shell services are written by hand
// beside the host's own tables; a name or parameter that differs between the
// two would compile and then be refused by the host at run time.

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
  number: "number",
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

/** Each service of the shell's table with its parameters, optional ones marked "?". */
function shellTable(): Record<string, Record<string, string>> {
  const source = read("src/shell/shell_services.cpp");
  const table: Record<string, Record<string, string>> = {};
  for (const entry of source.matchAll(/\{"(\w+)",\s*\{((?:\{"\w+", Kind::\w+(?:, true)?\},?\s*)*)\},\s*\[\]/g)) {
    table[entry[1]] = Object.fromEntries(
      [...entry[2].matchAll(/\{"(\w+)", Kind::(\w+)(, true)?\}/g)].map(([, name, kind, optional]) => [
        optional ? `${name}?` : name,
        tsTypeOfKind[kind] ?? kind,
      ]),
    );
  }
  return table;
}

/** Each entry of `ShellServices`: its argument members when written out, else the name of its argument type. */
function pageServices(): Record<string, Record<string, string> | string> {
  const source = read("ui/platform/hostApi.ts");
  const body = source.slice(source.indexOf("export interface ShellServices {"));
  const map: Record<string, Record<string, string> | string> = {};
  for (const entry of body
    .slice(0, body.indexOf("\n}"))
    .matchAll(/^\s+(\w+): \{ args: (NoArgs|\{([^}]*)\}|[^;]+);/gm)) {
    map[entry[1]] =
      entry[2] === "NoArgs" || entry[3] !== undefined
        ? Object.fromEntries(
            (entry[3] ?? "")
              .split(";")
              .map((member) => member.trim())
              .filter((member) => member !== "")
              .map((member) => member.split(/:\s*/)),
          )
        : entry[2];
  }
  return map;
}

describe("shell services", () => {
  it("are typed on the page with exactly the shell's names, and the parameters written out match", () => {
    const shell = shellTable();
    const page = pageServices();
    expect(Object.keys(shell).length).toBeGreaterThan(0);
    expect(Object.keys(page).sort()).toEqual(Object.keys(shell).sort());
    for (const [name, args] of Object.entries(page)) {
      if (typeof args !== "string") expect(shell[name], name).toEqual(args);
    }
  });
});

describe("host commands", () => {
  it("are typed on the page with exactly the host's names and parameters", () => {
    const host = hostTable();
    expect(Object.keys(host).length).toBeGreaterThan(0);
    expect(pageMap()).toEqual(host);
  });
});
