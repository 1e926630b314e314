#!/usr/bin/env bash
# Start-up: from the fork of the game's process to its first presented frame,
# watched from outside on a bare Xvfb by xframe (see xframe.cpp), RUNS times.
# The same is done, run for run in turn, for bare-sdl (the game's start-up
# calls with no stage and no assets), the floor that SDL, the X server and
# the renderer set on this machine.
#
#   bash tools/perf/startup.sh [RUNS]        (default 20)
#
# Prints two distributions for each program, in milliseconds:
#   map    until its window first shows;
#   frame  until a presented frame covers the whole window.
# One cold run comes first, with an empty Mesa shader cache (as on a fresh
# machine, where the OpenGL renderer compiles its shaders once); the warm
# runs that follow use a cache of their own, kept out of the user's.
source "$(dirname "$0")/lib.sh"

runs=${1:-20}
perf_build
perf_build_tools
perf_start_xvfb

cache=$(mktemp -d)
trap 'rm -rf "$cache"; perf_cleanup' EXIT
export MESA_SHADER_CACHE_DIR=$cache

# One run of xframe on program $1; prints "map frame" in ms.
watch() {
	local out
	out=$(cd "$REPO_DIR" && "$TOOLS_DIR/xframe" -t 10 -- "$1" 2>/dev/null) ||
		perf_die "no frame from $1"
	sed -E 's/map=([0-9.]+) frame=([0-9.]+)/\1 \2/' <<<"$out"
}

read -r cold_map cold_frame < <(watch "$TOVIK")
samples=$(mktemp)
for ((i = 0; i < runs; i++)); do
	echo "tovik $(watch "$TOVIK")" >>"$samples"
	echo "bare $(watch "$TOOLS_DIR/bare-sdl")" >>"$samples"
done

echo "start-up on $DISPLAY, $runs warm runs each, ms after fork (goal: first frame under 150 ms)"
echo "  tovik cold (empty shader cache): map $cold_map  frame $cold_frame"
for prog in tovik bare; do
	echo "  $prog map:   $(awk -v p=$prog '$1 == p { print $2 }' "$samples" | perf_distribution)"
	echo "  $prog frame: $(awk -v p=$prog '$1 == p { print $3 }' "$samples" | perf_distribution)"
done
echo "  tovik frame minus bare frame, run by run: $(
	awk '$1 == "tovik" { t = $3 } $1 == "bare" { print t - $3 }' "$samples" | perf_distribution)"
rm -f "$samples"
