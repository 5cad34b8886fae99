#!/usr/bin/env bash
# Runs the end-to-end suite inside a virtual X server, a private D-Bus session
# and a window manager (minimise and maximise need one).
set -euo pipefail
cd "$(dirname "$0")/.."
exec xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  trap "kill $wm 2>/dev/null || true" EXIT
  node --test --test-concurrency=1 --test-timeout=900000 "$@" 
' e2e-run "${@:-e2e/}"
