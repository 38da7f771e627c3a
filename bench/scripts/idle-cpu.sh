#!/usr/bin/env bash
# CPU the game uses while it sits on the title page in a window whose present does not wait for the
# display (Xvfb, no compositor). Prints the share of one core over SECONDS (default 10), read from
# /proc/<pid>/stat (user + system ticks) after a few seconds of warm-up.
#
#   bench/scripts/idle-cpu.sh [--exe PATH] [--seconds S] [--driver default|software|opengl] [-- GAME ARGS...]
#
# default leaves SDL_RENDER_DRIVER unset, so the game picks its renderer as it does for a player.
set -euo pipefail
exe="$(git rev-parse --show-toplevel 2>/dev/null || pwd)/build/release/tether-rally"
seconds=10; driver=default
while [ $# -gt 0 ]; do
  case $1 in
    --exe) exe=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --driver) driver=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "idle-cpu: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v Xvfb >/dev/null || { echo "idle-cpu: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
disp=""; for n in $(seq 200 260); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=:$n; break; }; done
[ -n "$disp" ] || { echo "idle-cpu: no free display" >&2; exit 2; }
data=$(mktemp -d)
Xvfb "$disp" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
cleanup() { [ -n "${game:-}" ] && kill "$game" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$data"; }
trap cleanup EXIT
sleep 1
if [ "$driver" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER=$driver; fi
DISPLAY=$disp "$exe" --data-dir "$data" "$@" >/dev/null 2>&1 & game=$!
sleep 3
ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks); s1=$(date +%s.%N)
python3 -c "print('idle title page, driver $driver: %.1f%% of one core over %.1f s' % (100.0*($t1-$t0)/$hz/($s1-$s0), $s1-$s0))"
