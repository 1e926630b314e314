#!/usr/bin/env bash
# Idle cost: the CPU that the running game uses while the player does
# nothing, in the game scene, on a bare Xvfb, over SECONDS seconds.
#
#   bash tools/perf/idle.sh [SECONDS]        (default 10)
#
# Prints, as a percentage of one core: the game (all its threads), its
# threads one by one (main loop, SDL's audio thread, the renderer's workers),
# the X server, and the same for bare-sdl (the game's start-up and loop with
# nothing drawn) as the floor. Also the frame rate, counted by perf on a
# uprobe at SDL_RenderPresent where perf can place one (as root), else left out.
source "$(dirname "$0")/lib.sh"

seconds=${1:-10}
perf_build
perf_build_tools
perf_start_xvfb
hz=$(getconf CLK_TCK)

# Per-thread CPU ticks of process $1, one "tid ticks name" line each.
thread_ticks() {
	local task
	for task in /proc/"$1"/task/*; do
		# The name may hold spaces: the fields after it count from its ')'.
		sed -E 's/^([0-9]+) \((.*)\) (.*)$/\1 \3/' "$task/stat" 2>/dev/null |
			awk -v name="$(cat "$task/comm" 2>/dev/null)" '{ print $1, $13 + $14, name }'
	done
}

# Measures process $1 (and the X server) over $seconds; prints the report.
measure() {
	local pid=$1 label=$2 before after xb xa
	before=$(thread_ticks "$pid")
	xb=$(perf_cpu_ticks "$XVFB_PID")
	sleep "$seconds"
	after=$(thread_ticks "$pid")
	xa=$(perf_cpu_ticks "$XVFB_PID")
	echo "$label, over ${seconds}s, % of one core:"
	awk -v hz="$hz" -v s="$seconds" '
		NR == FNR { before[$1] = $2; next }
		{ name = $3; for (i = 4; i <= NF; i++) name = name " " $i;
		  sub(/[-_ ]?[0-9]+$/, "", name);  # llvmpipe-0, llvmpipe-1, ... as one
		  use = ($2 - before[$1]) / hz / s * 100; total += use; by[name] += use }
		END { printf "  process total    %5.1f%%\n", total;
		      for (n in by) if (by[n] >= 0.05) printf "    %-14s %5.1f%%\n", n, by[n] }' \
		<(echo "$before") <(echo "$after")
	awk -v hz="$hz" -v s="$seconds" -v b="$xb" -v a="$xa" \
		'BEGIN { printf "  X server         %5.1f%%\n", (a - b) / hz / s * 100 }'
}

# Frames presented per second by process $1, counted by perf on a uprobe at
# SDL_RenderPresent; silent where perf cannot do that here.
frame_rate() {
	local lib probe=probe_libSDL2:SDL_RenderPresent n
	command -v perf >/dev/null || return 0
	lib=$(awk '/libSDL2-2\.0\.so/ { print $6; exit }' "/proc/$1/maps")
	[[ -n $lib ]] || return 0
	perf probe -q -x "$lib" SDL_RenderPresent >/dev/null 2>&1 || true
	n=$(perf stat -x, -e "$probe" -p "$1" -- sleep 2 2>&1 | awk -F, '/SDL_RenderPresent/ { print $1 }')
	perf probe -q -d "$probe" >/dev/null 2>&1 || true
	[[ $n =~ ^[0-9]+$ ]] && echo "  frames presented: $((n / 2)) per second"
	return 0
}

GAME_LOG=$(mktemp)
perf_start_game
perf_skip_intro 1
kill -0 "$GAME_PID" 2>/dev/null || { cat "$GAME_LOG" >&2; perf_die "the game ended"; }
measure "$GAME_PID" "tovik, game scene, no input"
frame_rate "$GAME_PID"
perf_stop_game

GAME_LOG=/dev/null perf_start_game "$TOOLS_DIR/bare-sdl"
sleep 1
measure "$GAME_PID" "bare-sdl"
frame_rate "$GAME_PID"
perf_stop_game
rm -f "$GAME_LOG"
echo "goal: the game under 5% of one core"
