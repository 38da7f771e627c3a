#!/usr/bin/env bash
# Launch to the title page, in an Xvfb window: the game runs with --frames 2 RUNS times (default
# 10) and stops after its second frame (the first shows "Loading...", the second the title page).
# Prints the median and the worst wall time of the whole run (start-up, both frames and the quit: an
# upper bound for "launch to title page shown"); with --race also the peak resident memory of a
# two-player race on track 0 in a 1280x720 window (600 frames).
#
#   bench/scripts/start-up.sh [--exe PATH] [--runs N] [--race] [--driver default|software|opengl]
set -euo pipefail
exe="$(git rev-parse --show-toplevel 2>/dev/null || pwd)/build/release/tether-rally"
runs=10; race=0; driver=default
while [ $# -gt 0 ]; do
  case $1 in
    --exe) exe=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --race) race=1; shift ;;
    --driver) driver=$2; shift 2 ;;
    *) echo "start-up: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v Xvfb >/dev/null || { echo "start-up: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
disp=""; for n in $(seq 200 260); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=:$n; break; }; done
[ -n "$disp" ] || { echo "start-up: no free display" >&2; exit 2; }
data=$(mktemp -d)
Xvfb "$disp" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$data"; }
trap cleanup EXIT
sleep 1
if [ "$driver" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER=$driver; fi
DISPLAY=$disp "$exe" --data-dir "$data" --frames 2 >/dev/null 2>&1 || true # the first run makes the data folder
times=()
for _ in $(seq "$runs"); do
  s0=$(date +%s.%N)
  DISPLAY=$disp "$exe" --data-dir "$data" --frames 2 >/dev/null 2>&1
  s1=$(date +%s.%N)
  times+=("$(python3 -c "print(1000.0*($s1-$s0))")")
done
printf '%s\n' "${times[@]}" | python3 -c "
import sys; t = sorted(float(x) for x in sys.stdin)
print('launch to title page and quit, driver $driver: median %.0f ms, worst %.0f ms over %d runs' % (t[len(t)//2], t[-1], len(t)))"
if [ "$race" = 1 ]; then
  DISPLAY=$disp /usr/bin/time -f '%M' -o "$data/peak" "$exe" --data-dir "$data" --size 1280x720 --track 0 \
    --players 2 --frames 600 >/dev/null 2>&1
  echo "peak resident memory racing in a 1280x720 window, driver $driver: $(( $(cat "$data/peak") / 1024 )) MB"
fi
