#!/usr/bin/env bash
# The session file under SIGKILL at random moments: bench/crash/run.sh [ROUNDS]
# (default 500). Prints how many rounds left one whole text, for save_session
# and for a direct write measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" --target verdel_crash_bench -j2 >/dev/null
exec "$BUILD_DIR/verdel_crash_bench" "${1:-500}"
