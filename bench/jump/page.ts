// Entry of the benchmark bundle injected into the running program's page.

import { framesUntilLive, prepare } from "./jumpBench";

(globalThis as unknown as { verdelBench: object }).verdelBench = { framesUntilLive, prepare };
