#!/usr/bin/env bash
# Page faults of a resize: the minor page faults that the game takes for one
# resize cycle 800x450 -> 1920x1080 -> 800x450 in the game scene, against
# bare-sdl (SDL alone, presenting empty frames) through the same cycle.
#
#   bash tools/perf/pagefaults.sh [CYCLES]     (default 7)
#
# On a bare Xvfb, for each program in turn: starts it (the game skips its
# intro with a key press and settles in the game scene), then runs one
# warm-up cycle and CYCLES counted ones. A cycle reads the process's minor
# faults (/proc/PID/stat field 10, all threads), resizes the window to
# 1920x1080, waits, resizes it back to 800x450, waits, and reads them again.
#
# The waits are a fixed SETTLE seconds at each size (default 1, environment):
# no frame is watched for. At 60 frames a second that is dozens of frames,
# and the frame after a resize takes well under one second, so the frames
# at each size are drawn within it. As a check on what the waits themselves
# cost, the game's faults over the same time without a resize are printed
# too ("idle").
#
# The warm-up cycle is the first time the process reaches 1920x1080: its
# heap, the X images and the renderer grow to the larger size there, so it
# is printed on its own. The figure is the median of the counted cycles:
#   tovik / bare-sdl, minor faults per resize cycle (goal: at most 1.25)
source "$(dirname "$0")/lib.sh"

cycles=${1:-7}
settle=${SETTLE:-1}

perf_build
perf_build_tools
perf_start_xvfb

# Minor faults of process $1 so far; the fields after the name's ')' start
# at field 3, so field 10 is the eighth of them.
minflt() {
	sed -E 's/^.*\) //' "/proc/$1/stat" | awk '{ print $8 }'
}

# Resizes the window of the running program and waits at that size.
resize_to() {
	local win
	win=$(perf_game_window)
	[[ -n $win ]] || perf_die "the window went away"
	xdotool windowsize "$win" "${1%x*}" "${1#*x}"
	sleep "$settle"
}

# One resize cycle of the running program; prints its minor faults.
cycle() {
	local before
	before=$(minflt "$GAME_PID")
	resize_to 1920x1080
	resize_to 800x450
	echo $(($(minflt "$GAME_PID") - before))
}

# The same time as a cycle, without a resize; prints the minor faults.
idle() {
	local before
	before=$(minflt "$GAME_PID")
	sleep "$settle"
	sleep "$settle"
	echo $(($(minflt "$GAME_PID") - before))
}

# Runs the cycles on the running program $1 (a label); writes the samples.
measure() {
	local label=$1 i
	echo "$label first $(cycle)" >>"$samples"
	for ((i = 0; i < cycles; i++)); do
		echo "$label cycle $(cycle)" >>"$samples"
		[[ $label != tovik ]] || echo "$label idle $(idle)" >>"$samples"
	done
}

samples=$(mktemp)
trap 'rm -f "$samples"; perf_cleanup' EXIT

GAME_LOG=$BUILD_DIR/perf-pagefaults-game.log
perf_start_game
perf_skip_intro 1
sleep "$settle"
kill -0 "$GAME_PID" 2>/dev/null || { cat "$GAME_LOG" >&2; perf_die "the game ended"; }
measure tovik
perf_stop_game

GAME_LOG=/dev/null perf_start_game "$TOOLS_DIR/bare-sdl"
sleep "$settle"
measure bare
perf_stop_game

pick() { awk -v p="$1" -v k="$2" '$1 == p && $2 == k { print $3 }' "$samples"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "minor page faults of one resize cycle 800x450 -> 1920x1080 -> 800x450 on $DISPLAY,"
echo "${settle}s at each size; one warm-up cycle, then $cycles counted ones"
echo "  tovik warm-up cycle:    $(pick tovik first)"
echo "  tovik cycles:           $(pick tovik cycle | perf_distribution)"
echo "  tovik idle, same time:  $(pick tovik idle | perf_distribution)"
echo "  bare-sdl warm-up cycle: $(pick bare first)"
echo "  bare-sdl cycles:        $(pick bare cycle | perf_distribution)"
game=$(pick tovik cycle | median)
bare=$(pick bare cycle | median)
awk -v g="$game" -v b="$bare" 'BEGIN {
	printf "  tovik / bare-sdl, medians: %.0f / %.0f = %.2f (goal: at most 1.25)\n", g, b, g / b }'
