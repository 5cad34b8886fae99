#!/usr/bin/env bash
# Runs the end-to-end suite inside a virtual X server, a private D-Bus session
# and a window manager (minimise and maximise need one).
#
# With arguments, they go to `node --test` as they are. Without, the whole
# suite runs, and each test that failed runs once more on its own: a window
# test on a loaded machine can miss a deadline. Both runs are printed, and the
# suite fails when a test fails again.
set -euo pipefail
cd "$(dirname "$0")/.."
exec xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  trap "kill $wm 2>/dev/null || true" EXIT
  runner=(node --test --test-concurrency=1 --test-timeout=900000)
  if [ $# -gt 0 ]; then
    "${runner[@]}" "$@"
    exit
  fi
  failed=$(mktemp)
  if "${runner[@]}" --test-reporter=tap --test-reporter-destination=stdout \
      --test-reporter=./e2e/failed-tests.mjs --test-reporter-destination="$failed" e2e/; then
    exit 0
  fi
  if [ ! -s "$failed" ]; then
    echo "The suite failed outside any test."
    exit 1
  fi
  status=0
  while IFS=$'"'"'\t'"'"' read -r file pattern; do
    echo "==> once more: $file ${pattern:-(whole file)}"
    if [ -n "$pattern" ]; then
      "${runner[@]}" --test-name-pattern="$pattern" "$file" || status=1
    else
      "${runner[@]}" "$file" || status=1
    fi
  done < "$failed"
  if [ $status -eq 0 ]; then echo "Every failed test passed when run again:"; cat "$failed"; fi
  exit $status
' e2e-run "$@"
