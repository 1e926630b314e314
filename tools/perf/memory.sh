#!/usr/bin/env bash
# Memory: the game's resident size over a played session with resizes.
#
#   bash tools/perf/memory.sh [SECONDS] [RESIZE_EVERY]   (defaults 60 and 5)
#
# Plays the game on a bare Xvfb for SECONDS seconds: skips the intro, then
# over and over charges a launch with Space, lets go, waits for the landing
# and starts a new attempt, and every RESIZE_EVERY seconds resizes the window
# to the next of 800x450, 1920x1080, 1024x768, 1280x720 and 640x480. Reads
# VmRSS and VmHWM once a second.
#
# The game ends by itself: its music stopwatch moves it to the credits after
# 206 s, and the credits end the process 20 s later. A run longer than that
# starts the game anew ("life" 2, 3, ...); growth is judged within each life,
# after a warm-up of WARMUP seconds (default 20, environment): as the slope
# of a least-squares line through the samples, and, since the resident size
# follows the window's size, as the largest change between the first and the
# last sample taken at one and the same window size.
#
# The samples go to $BUILD_DIR/perf-memory.csv (seconds, life, VmRSS,
# VmHWM, RssAnon and RssFile in kB). RssAnon is what the process allocated
# (heap, textures, pixel buffers); RssFile is mostly the libraries' code.
# Last, bare-sdl (the game's start-up and loop, drawing nothing) goes through
# the same sizes, for the floor that SDL and the renderer set here.
source "$(dirname "$0")/lib.sh"

seconds=${1:-60}
resize_every=${2:-5}
warmup=${WARMUP:-20}
sizes=(1920x1080 1024x768 1280x720 640x480 800x450)
csv=$BUILD_DIR/perf-memory.csv

perf_build
perf_build_tools
perf_start_xvfb
echo "seconds,life,rss_kb,hwm_kb,anon_kb,file_kb,size" >"$csv"

life=0
start_life() {
	life=$((life + 1))
	GAME_LOG=$BUILD_DIR/perf-memory-game.log
	perf_start_game
	perf_skip_intro 1
	life_start=$SECONDS
	next_resize=$resize_every
	size_index=0
	size=800x450
	phase=0
	perf_log "life $life: pid $GAME_PID"
}

# One step of play per call, about a second apart: charge, let go, wait for
# the landing, then ask for a new attempt.
play_step() {
	local win
	win=$(perf_game_window) || return 0
	[[ -n $win ]] || return 0
	case $((phase % 5)) in
	0) xdotool keydown --window "$win" space ;;
	1) xdotool keyup --window "$win" space ;;
	4) xdotool key --window "$win" space ;;
	esac
	phase=$((phase + 1))
}

resize_step() {
	local t=$1 win w h
	((t >= next_resize)) || return 0
	next_resize=$((next_resize + resize_every))
	win=$(perf_game_window)
	[[ -n $win ]] || return 0
	size=${sizes[size_index % ${#sizes[@]}]}
	IFS=x read -r w h <<<"$size"
	size_index=$((size_index + 1))
	xdotool windowsize "$win" "$w" "$h"
}

start_life
began=$SECONDS
while ((SECONDS - began < seconds)); do
	if ! kill -0 "$GAME_PID" 2>/dev/null; then
		wait "$GAME_PID" 2>/dev/null && status=0 || status=$?
		perf_log "life $life ended by itself (status $status) after $((SECONDS - life_start)) s"
		[[ $status -eq 0 ]] || { cat "$GAME_LOG" >&2; perf_die "the game failed"; }
		GAME_PID=
		start_life
		continue
	fi
	rss=$(perf_status_kb "$GAME_PID" VmRSS 2>/dev/null) || true
	hwm=$(perf_status_kb "$GAME_PID" VmHWM 2>/dev/null) || true
	anon=$(perf_status_kb "$GAME_PID" RssAnon 2>/dev/null) || true
	file=$(perf_status_kb "$GAME_PID" RssFile 2>/dev/null) || true
	[[ -n $rss ]] && echo "$((SECONDS - began)),$life,$rss,$hwm,$anon,$file,$size" >>"$csv"
	play_step
	resize_step $((SECONDS - life_start))
	sleep 1
done
perf_stop_game

echo "memory over ${seconds}s of play, a resize every ${resize_every}s (goal: peak under 64 MB, flat)"
awk -F, -v warm="$warmup" '
	NR == 1 { next }
	{ life = $2; if (!(life in t0)) t0[life] = $1; t = $1 - t0[life]
	  if ($4 > peak) peak = $4
	  if ($5 > peak_anon) peak_anon = $5
	  if ($3 > max[life]) max[life] = $3
	  if (t < warm) next
	  if (!(life in first)) first[life] = $3
	  if (!((life, $7) in sfirst)) sfirst[life, $7] = $3
	  slast[life, $7] = $3
	  last[life] = $3; n[life]++; sx[life] += t; sy[life] += $3
	  sxx[life] += t * t; sxy[life] += t * $3; span[life] = t }
	END {
	  printf "  tovik: peak resident (VmHWM) %.1f MB; largest RssAnon sample %.1f MB\n", peak / 1024, peak_anon / 1024
	  for (l in max) {
	    if (n[l] < 2) { printf "  life %d: too short after the warm-up\n", l; continue }
	    d = n[l] * sxx[l] - sx[l] * sx[l]
	    slope = d ? (n[l] * sxy[l] - sx[l] * sy[l]) / d * 60 : 0
	    printf "  life %d: after %ds warm-up %.1f MB, at %ds %.1f MB (%+.2f MB), max %.1f MB, slope %+.3f MB/min\n",
	      l, warm, first[l] / 1024, span[l], last[l] / 1024, (last[l] - first[l]) / 1024,
	      max[l] / 1024, slope / 1024
	    grow = -1e18
	    for (k in slast) { split(k, p, SUBSEP); if (p[1] == l && slast[k] - sfirst[k] > grow) { grow = slast[k] - sfirst[k]; at = p[2] } }
	    printf "    growth at one window size, first to last sample after the warm-up: at most %+.2f MB (%s)\n", grow / 1024, at
	  }
	}' "$csv"
echo "  samples: $csv"

GAME_LOG=/dev/null perf_start_game "$TOOLS_DIR/bare-sdl"
for size in "${sizes[@]}"; do
	xdotool windowsize "$GAME_WIN" "${size%x*}" "${size#*x}"
	sleep 1
done
echo "  bare-sdl through the same sizes: peak resident (VmHWM) $(($(perf_status_kb "$GAME_PID" VmHWM) / 1024)) MB, RssAnon $(($(perf_status_kb "$GAME_PID" RssAnon) / 1024)) MB"
perf_stop_game
