// Entry of the benchmark bundle injected into the running program's page.

import { benchHtml } from "./benchHtml";
import { runPasteBenchmark } from "./pasteBench";

const benchHtmlText = () => benchHtml(5 * 1024 * 1024);

(globalThis as unknown as { verdelBench: object }).verdelBench = { runPasteBenchmark, benchHtmlText };
