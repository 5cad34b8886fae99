// Entry of the benchmark bundle injected into the running program's page.

import * as linesBench from "./linesBench";

(globalThis as unknown as { verdelBench: object }).verdelBench = linesBench;
