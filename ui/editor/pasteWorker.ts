// Converts one large piece of clipboard HTML to Markdown away from the page's
// thread. A worker has no HTML parser of its own, so the HTML is read with a
// parser written in JavaScript.

import domino from "@mixmark-io/domino";
import { htmlToMarkdown } from "./pasteHtml";

const parse = (html: string) => domino.createDocument(html).body;

self.onmessage = (event: MessageEvent<string>) => {
  self.postMessage(htmlToMarkdown(event.data, parse));
};
