// Entry of the benchmark bundle injected into the running program's page.

import { runLayoutsBenchmark } from "./layoutsBench";

(globalThis as unknown as { verdelBench: object }).verdelBench = { runLayoutsBenchmark };
