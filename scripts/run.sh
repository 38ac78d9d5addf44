#!/usr/bin/env bash
# Starts the program from the build folder.
set -euo pipefail
build="${1:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "run: on a machine without a desktop, use: xvfb-run -a make run" >&2
  exit 1
fi
exec "$build/bin/varuno_pc"
