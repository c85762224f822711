#!/usr/bin/env bash
# The main job: Scopra on the sample archive. Without a display, the headless job on the
# same archive.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
program=build/program
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$program/Scopra" ]; then
    exec "$program/Scopra"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display found; running the headless job on $program/Data instead" >&2
fi
exec scripts/headless-job.sh "$program"
