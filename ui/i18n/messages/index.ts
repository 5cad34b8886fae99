import type { LocaleTexts } from "../locales";
import { chromeMessages } from "./chrome";
import { dialogMessages } from "./dialogs";
import { diskMessages } from "./disk";
import { hostMessages } from "./host";
import { menuMessages } from "./menu";
import { searchMessages } from "./search";
import { settingsMessages } from "./settings";
import { sidebarMessages } from "./sidebar";
import { statusMessages } from "./status";
import { toolbarMessages } from "./toolbar";
import { viewMessages } from "./view";

const table = {
  ...viewMessages,
  ...statusMessages,
  ...menuMessages,
  ...toolbarMessages,
  ...settingsMessages,
  ...chromeMessages,
  ...sidebarMessages,
  ...dialogMessages,
  ...diskMessages,
  ...hostMessages,
  ...searchMessages,
};

/** A dotted name of one interface text; the part before the first dot names its area. */
export type MessageKey = keyof typeof table;

export const messages: Readonly<Record<MessageKey, LocaleTexts>> = table;
