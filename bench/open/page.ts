// Entry of the benchmark bundle injected into the running program's page.

import { openBare, openInProgram, readFile } from "./openBench";

(globalThis as unknown as { verdelBench: object }).verdelBench = { openBare, openInProgram, readFile };
