#!/bin/sh
# Headless screenshots for comparing the look of the game before and after an art change: every
# track's grid and a tight corner (an expert computer driver at the wheel, so the same frames show
# the same moment in any build whose road reading is unchanged), the title page and the level
# selection, at 1920x1080 and 1280x720.
#   bench/scripts/art-shots.sh OUT_DIR [GAME]
set -eu
out=${1:?usage: art-shots.sh OUT_DIR [GAME]}
game=${2:-build/release/tether-rally}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Track index, its name and the frame where the driver is in the track's tightest corner.
corners="0:desert:1620 1:meadow:1000 2:quarry:420 3:pinball:1020 4:haulroad:2100"
menu="$data/level.json"
cat >"$menu" <<'JSON'
{"version":1,"events":[{"frame":10,"key":"Return"},{"frame":30,"key":"Down"},{"frame":40,"key":"Down"},
 {"frame":50,"key":"Right"},{"frame":60,"key":"Return"}]}
JSON
for size in 1920x1080 1280x720; do
    for entry in $corners; do
        index=${entry%%:*}; rest=${entry#*:}; name=${rest%%:*}; frame=${rest#*:}
        for shot in start:30 corner:$frame; do
            "$game" --headless --data-dir "$data/d" --size "$size" --track "$index" --players 1 --laps 1 \
                --driver 0=expert --frames "${shot#*:}" --screenshot "$out/${name}_${shot%%:*}_$size.png" >/dev/null 2>&1
        done
    done
    "$game" --headless --data-dir "$data/d" --size "$size" --frames 30 --screenshot "$out/title_$size.png" >/dev/null 2>&1
    "$game" --headless --data-dir "$data/d" --size "$size" --input-script "$menu" --frames 90 \
        --screenshot "$out/levels_$size.png" >/dev/null 2>&1
done
ls "$out"
