#!/usr/bin/env bash
# Frames and rasterizing, from bench/game_bench.cpp, each figure a ratio or a
# distribution taken within one run of the benchmark (random interleaving of
# the benchmarks, REPETITIONS repetitions each).
#
#   bash tools/perf/bench.sh [REPETITIONS]     (default 10)
#
# Runs twice: on SDL's dummy video driver (its software renderer) and on a
# bare Xvfb, where SDL's defaults give the game its OpenGL renderer (Mesa's
# llvmpipe here, without a GPU). Prints:
#   steady frame   stage_render / bare clear-and-copy loop (goal: at most 1.2)
#   re-raster      the frame after a resize to 1920x1080, median and p90 of
#                  20 frames (goal: under 16.7 ms)
#   rasterizer     tovik_svg_render / librsvg alone (goal: at most 1.1)
#   re-raster cost the frame after a resize to 1920x1080 / the sum of
#                  tovik_svg_render alone of the same three nodes at their
#                  sizes there (goal: at most 1.3): what the frame adds to
#                  the rasterizing itself (fresh memory, textures, drawing)
# The raw CSV goes to $BUILD_DIR/perf-bench-<renderer>.csv.
source "$(dirname "$0")/lib.sh"

reps=${1:-10}
perf_build game_bench
bench=$BUILD_DIR/bench/game_bench

report() {
	awk -F, '
	function key(name) { gsub(/"/, "", name); return name }
	NR == 1 { next }
	{ name = key($1) }
	name ~ /_median$/ { sub(/_median$/, "", name); med[name] = $3; unit[name] = $5; next }
	name ~ /_(mean|stddev|cv)$/ { next }
	name ~ /frame_after_resize/ { n[name]++; v[name, n[name]] = $3 + 0 }
	END {
	  print "  steady frame, stage_render / bare loop (medians; goal <= 1.2):"
	  for (k in med) if (k ~ /frame_stage/) {
	    b = k; sub(/frame_stage/, "frame_bare", b)
	    s = k; sub(/.*frame_stage\//, "", s); sub(/\/real_time$/, "", s)
	    printf "    %-22s %8.0f us / %8.0f us = %.2f\n", s, med[k], med[b], med[k] / med[b]
	  }
	  print "  frame after a resize, all game nodes rasterized (ms; goal < 16.7 at 1920x1080):"
	  for (k in n) {
	    m = n[k]; for (i = 1; i <= m; i++) x[i] = v[k, i]
	    for (i = 2; i <= m; i++) { t = x[i]; for (j = i - 1; j >= 1 && x[j] > t; j--) x[j + 1] = x[j]; x[j + 1] = t }
	    p = int(0.9 * m + 0.999999); mid = (m % 2) ? x[(m + 1) / 2] : (x[m / 2] + x[m / 2 + 1]) / 2
	    s = k; sub(/.*frame_after_resize\//, "", s); sub(/\/.*$/, "", s)
	    printf "    %-22s median %.1f  p90 %.1f  min %.1f  max %.1f  (n=%d) = %.1f vsync intervals\n",
	      s, mid, x[p], x[1], x[m], m, mid / 16.7
	  }
	  print "  rasterizer at the nodes 1920x1080 sizes, tovik_svg_render / librsvg alone (medians; goal <= 1.1):"
	  for (k in med) if (k ~ /raster_tovik/) {
	    r = k; sub(/raster_tovik/, "raster_rsvg", r)
	    s = k; sub(/.*\//, "", s)
	    printf "    %-22s %8.3f ms / %8.3f ms = %.2f\n", s, med[k], med[r], med[k] / med[r]
	    tt += med[k]; tr += med[r]
	  }
	  if (tr > 0) printf "    %-22s %8.3f ms / %8.3f ms = %.2f\n", "all three", tt, tr, tt / tr
	  print "  frame after a resize to 1920x1080 / rasterizing its nodes alone (medians; goal <= 1.3):"
	  for (k in med) if (k ~ /frame_after_resize\/width:1920\//)
	    if (tt > 0) printf "    %-22s %8.3f ms / %8.3f ms = %.2f\n", "all three", med[k], tt, med[k] / tt
	}' "$1"
}

run() {
	local csv=$1
	(cd "$REPO_DIR" && "$bench" --benchmark_repetitions="$reps" \
		--benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
		--benchmark_format=csv) >"$csv" 2>"$csv.log" || { cat "$csv.log" >&2; perf_die "game_bench failed"; }
	grep -h 'renderer' "$csv.log" | sed 's/^game_bench: /  /'
	report "$csv"
}

echo "game_bench, $reps repetitions, interleaved"
SDL_VIDEODRIVER=dummy run "$BUILD_DIR/perf-bench-software.csv"
perf_start_xvfb
run "$BUILD_DIR/perf-bench-opengl.csv"
