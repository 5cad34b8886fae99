// Type shapes for the untyped packages the renderer loads.

declare module "markdown-it-task-lists" {
  import type { PluginWithOptions } from "markdown-it";

  interface TaskListOptions {
    enabled?: boolean;
    label?: boolean;
    labelAfter?: boolean;
  }

  const taskLists: PluginWithOptions<TaskListOptions>;
  export default taskLists;
}

declare module "markdown-it-front-matter" {
  import type { PluginWithOptions } from "markdown-it";

  const frontMatter: PluginWithOptions<(rawFrontMatter: string) => void>;
  export default frontMatter;
}

declare module "highlight.js/lib/languages/*" {
  import type { LanguageFn } from "highlight.js";

  const language: LanguageFn;
  export default language;
}
