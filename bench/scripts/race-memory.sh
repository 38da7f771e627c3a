#!/usr/bin/env bash
# Peak memory of the game racing in a 1280x720 window (Xvfb, the renderer the game picks for a
# player): every track in turn, two expert computer drivers, SECONDS (default 20) of each race; prints
# the peak resident set (VmHWM) of each run and what it holds at the end (VmRSS).
#
#   bench/scripts/race-memory.sh [--exe PATH] [--seconds S] [--tracks "0 1 2 3 4"]
#
# RACE_ENV, when set, prefixes the game's command (e.g. RACE_ENV="env SDL_RENDER_DRIVER=software").
set -euo pipefail
exe="$(git rev-parse --show-toplevel 2>/dev/null || pwd)/build/release/tether-rally"
seconds=20; tracks="0 1 2 3 4"
while [ $# -gt 0 ]; do
  case $1 in
    --exe) exe=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --tracks) tracks=$2; shift 2 ;;
    *) echo "race-memory: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v Xvfb >/dev/null || { echo "race-memory: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
disp=""; for n in $(seq 200 260); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=:$n; break; }; done
[ -n "$disp" ] || { echo "race-memory: no free display" >&2; exit 2; }
data=$(mktemp -d)
Xvfb "$disp" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
cleanup() { [ -n "${game:-}" ] && kill "$game" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$data"; }
trap cleanup EXIT
sleep 1
for t in $tracks; do
  DISPLAY=$disp ${RACE_ENV:-} "$exe" --data-dir "$data" --size 1280x720 --track "$t" --players 2 --laps 3 \
      --driver 0=expert --driver 1=expert >/dev/null 2>&1 & game=$!
  sleep "$seconds"
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$game/status"); now=$(awk '/VmRSS/ { print $2 }' "/proc/$game/status")
  kill "$game"; wait "$game" 2>/dev/null || true; game=""
  echo "track $t: peak resident $((peak / 1024)) MB, $((now / 1024)) MB at the end"
done
