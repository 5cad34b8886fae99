#!/usr/bin/env bash
# Runs one benchmark script headless: bench/run.sh bench/editor/run.mjs
set -euo pipefail
cd "$(dirname "$0")/.."
exec xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node "$@"
