# Shared by the measurement scripts in tools/perf and by
# tools/screenshot/make-strip; sourced, not run.
#
# Environment a maintainer may set:
#   BUILD_DIR   the build to measure (default: build)
#   DISPLAY_NUM the X display number for Xvfb (default: a free one)
#   XVFB_SCREEN the Xvfb screen (default: 1920x1080x24)
#
# The game gets a real window on Xvfb and SDL's defaults pick its renderer;
# only the audio goes to SDL's dummy driver, as a machine without a sound
# card has nothing else. Nothing is passed to the game itself.

set -euo pipefail

PERF_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO_DIR=$(cd "$PERF_DIR/../.." && pwd)
BUILD_DIR=${BUILD_DIR:-$REPO_DIR/build}
[[ $BUILD_DIR = /* ]] || BUILD_DIR=$REPO_DIR/$BUILD_DIR
XVFB_SCREEN=${XVFB_SCREEN:-1920x1080x24}
TOOLS_DIR=$BUILD_DIR/perf-tools
TOVIK=$BUILD_DIR/tovik

perf_log() { echo "perf: $*" >&2; }
perf_die() { echo "perf: $*" >&2; exit 1; }

# Builds the game (and, with an argument, other targets) if needed, in a
# build configured as every command of the README configures it.
perf_build() {
	bash "$REPO_DIR/scripts/configure" "$BUILD_DIR" >&2
	ninja -C "$BUILD_DIR" -j "${PERF_JOBS:-4}" tovik "$@" >&2
}

# Builds the small X helpers of this folder.
perf_build_tools() {
	mkdir -p "$TOOLS_DIR"
	local src
	for src in "$PERF_DIR"/*.cpp; do
		local bin=$TOOLS_DIR/$(basename "$src" .cpp)
		if [[ ! -x $bin || $src -nt $bin ]]; then
			g++ -std=c++20 -O2 -Wall -Wextra -o "$bin" "$src" \
				$(pkg-config --cflags --libs x11 sdl2 SDL2_mixer) >&2
		fi
	done
}

XVFB_PID=
GAME_PID=

perf_cleanup() {
	if [[ -n $GAME_PID ]] && kill -0 "$GAME_PID" 2>/dev/null; then
		kill -TERM "$GAME_PID" 2>/dev/null || true
		wait "$GAME_PID" 2>/dev/null || true
	fi
	if [[ -n $XVFB_PID ]]; then
		kill -TERM "$XVFB_PID" 2>/dev/null || true
		wait "$XVFB_PID" 2>/dev/null || true
	fi
}
trap perf_cleanup EXIT

# Starts a bare Xvfb (no window manager) and exports DISPLAY.
perf_start_xvfb() {
	command -v Xvfb >/dev/null || perf_die "Xvfb is missing; run scripts/install-deps"
	local fifo
	fifo=$(mktemp -u)
	mkfifo "$fifo"
	if [[ -n ${DISPLAY_NUM:-} ]]; then
		Xvfb ":$DISPLAY_NUM" -screen 0 "$XVFB_SCREEN" -nolisten tcp -displayfd 3 3>"$fifo" 2>/dev/null &
	else
		Xvfb -screen 0 "$XVFB_SCREEN" -nolisten tcp -displayfd 3 3>"$fifo" 2>/dev/null &
	fi
	XVFB_PID=$!
	local num
	read -r -t 10 num <"$fifo" || perf_die "Xvfb did not start"
	rm -f "$fifo"
	export DISPLAY=:$num
	export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
	perf_log "Xvfb on $DISPLAY ($XVFB_SCREEN), pid $XVFB_PID"
}

# perf_start_game [PROGRAM]: starts the game (or PROGRAM, such as bare-sdl)
# from the repository root (it reads assets/ by relative path) and waits
# until its window shows; sets GAME_PID and GAME_WIN.
perf_start_game() {
	(cd "$REPO_DIR" && exec "${1:-$TOVIK}") >"${GAME_LOG:-/dev/null}" 2>&1 &
	GAME_PID=$!
	GAME_WIN=$(timeout 30 xdotool search --sync --onlyvisible --pid "$GAME_PID" --name '^tovik$' | tail -n1) || true
	[[ -n $GAME_WIN ]] || perf_die "the game's window did not show within 30 s"
}

# Ends the game as a player closing its window would (SDL turns SIGTERM
# into a quit event) and waits for it.
perf_stop_game() {
	if [[ -n $GAME_PID ]]; then
		kill -TERM "$GAME_PID" 2>/dev/null || true
		wait "$GAME_PID" 2>/dev/null || true
		GAME_PID=
	fi
}

# The game window of the running game (SDL may make it anew for OpenGL).
perf_game_window() {
	xdotool search --onlyvisible --pid "$GAME_PID" --name '^tovik$' 2>/dev/null | tail -n1
}

# Skips the intro with a key press, as a player would, and lets the first
# attempt's slide (half a second) finish.
perf_skip_intro() {
	sleep "${1:-1}"
	xdotool key --window "$(perf_game_window)" Return
	sleep 1
}

# CPU ticks (user + system) that process $1 has used, all its threads.
perf_cpu_ticks() {
	awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# A value in kB from /proc/$1/status: VmRSS, VmHWM, ...
perf_status_kb() {
	awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"
}

# Median, p90, min and max of the numbers on stdin, one a line.
perf_distribution() {
	sort -g | awk '
		{ v[NR] = $1 }
		END {
			if (NR == 0) { print "no samples"; exit 1 }
			m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
			i = int(0.9 * NR + 0.999999); if (i < 1) i = 1
			printf "median %.1f  p90 %.1f  min %.1f  max %.1f  (n=%d)\n", m, v[i], v[1], v[NR], NR
		}'
}
