// Colouring of fenced code. highlight.js languages are loaded on demand, so
// the page carries only the core; loadCodeLanguages must have run for a
// document's fences before it is rendered, or its code stays uncoloured.

import hljsCore from "highlight.js/lib/core";
import type { HLJSApi, LanguageFn } from "highlight.js";
import { highlightAliases, highlightLanguages } from "./highlightLanguageTable";

interface LanguageRegistry {
  readonly definitions: ReadonlyMap<string, LanguageFn>;
  readonly highlighter: HLJSApi;
}

let registry: LanguageRegistry = { definitions: new Map(), highlighter: hljsCore.newInstance() };

/** The language highlight.js knows under a name or alias (any case), if any. */
export function languageForName(name: string): string | undefined {
  const key = name.toLowerCase();
  return highlightLanguages.has(key) ? key : highlightAliases.get(key);
}

/** The languages plus every language they embed, transitively. */
export function withEmbeddedLanguages(languages: Iterable<string>): ReadonlySet<string> {
  const needed = new Set<string>();
  const pending = [...languages];
  for (let name = pending.pop(); name !== undefined; name = pending.pop()) {
    if (needed.has(name)) continue;
    const uses = highlightLanguages.get(name)?.uses;
    if (uses === undefined) continue;
    // Such a language detects its embedded code among all registered ones.
    if (uses === "all") return new Set(highlightLanguages.keys());
    needed.add(name);
    pending.push(...uses);
  }
  return needed;
}

/** Loads what fences with these language names need; unknown names are ignored. */
export async function loadCodeLanguages(fenceLanguageNames: Iterable<string>): Promise<void> {
  const named = [...fenceLanguageNames].flatMap((name) => languageForName(name) ?? []);
  const missing = [...withEmbeddedLanguages(named)].filter((name) => !registry.definitions.has(name));
  if (missing.length === 0) return;
  const results = await Promise.allSettled(missing.map(loadDefinition));
  const loaded = results.flatMap((result) => {
    if (result.status === "fulfilled") return [result.value];
    console.warn("code language could not be loaded", result.reason);
    return [];
  });
  registry = registryOf(new Map([...registry.definitions, ...loaded]));
}

async function loadDefinition(name: string): Promise<readonly [string, LanguageFn]> {
  const module = await highlightLanguages.get(name)!.load();
  return [name, module.default];
}

// A fresh instance registered in the full build's order: automatic detection
// of embedded code breaks ties by registration order.
function registryOf(definitions: ReadonlyMap<string, LanguageFn>): LanguageRegistry {
  const highlighter = hljsCore.newInstance();
  for (const name of highlightLanguages.keys()) {
    const definition = definitions.get(name);
    if (definition) highlighter.registerLanguage(name, definition);
  }
  return { definitions, highlighter };
}

/** The whole HTML of a fenced code block. */
export function highlightCodeBlock(code: string, fenceLanguageName: string): string {
  return `<pre class="hljs"><code>${codeHtml(code, fenceLanguageName)}</code></pre>`;
}

function codeHtml(code: string, fenceLanguageName: string): string {
  const language = fenceLanguageName === "" ? undefined : languageForName(fenceLanguageName);
  if (language !== undefined && registry.highlighter.getLanguage(language)) {
    try {
      return registry.highlighter.highlight(code, { language, ignoreIllegals: true }).value;
    } catch {
      // A failing grammar leaves the block as plain text.
    }
  }
  return escapeCodeText(code);
}

function escapeCodeText(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}
