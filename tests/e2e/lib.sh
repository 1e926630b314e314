# Helpers shared by the end-to-end sessions: each session runs the real tovik
# binary in an X server of its own (Xvfb), drives it with xdotool, looks at it
# with ImageMagick and checks how the process ends.
#
# A session script starts with
#     source "$(dirname "$0")/lib.sh"
#     e2e_init NAME "$@"        # "$@": the tovik binary, then the session's own arguments
# and is run from the repository root. Screenshots and logs go to
# $E2E_ARTIFACTS/NAME (default build/e2e-artifacts/NAME). Whatever the session
# started is ended when the script exits, on every path.
#
# One session can be run by hand from the repository root, on a build made by
# scripts/check, for instance
#     bash tests/e2e/close-window.sh build/tovik game
# It finds a free display for its X server. A step that fails ends the session
# at once with a line that starts "FAIL:" and says which step it was; no
# outside tool may take longer than E2E_TOOL_SECONDS (default 30).

set -euo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_ROOT=$PWD

E2E_TOVIK=
E2E_OUT=
E2E_TMP=
E2E_XVFB_PID=
E2E_GAME_PID=
E2E_GAME_DIR=$E2E_ROOT # the game's working directory: where it finds assets/
E2E_GAME_LOG=
E2E_GAME_PREFIX=()      # what the game runs behind (env settings, valgrind)
E2E_WID=                # the game's window
E2E_STATUS=             # the game's exit status, once it has ended
E2E_T0=
E2E_ARGS=()             # the session's own arguments
E2E_HELPER_PIDS=()
E2E_SEEN_MS=            # when e2e_wait_window first saw a window of the game
E2E_XSEND_BIN=${E2E_XSEND:-$E2E_ROOT/build/tests/e2e-xsend} # see e2e_xsend
E2E_SESSION_PID=$BASHPID # the session's own shell, not a subshell of it
E2E_ERR=2               # the session's own stderr, for its FAIL line
E2E_TOOL_SECONDS=${E2E_TOOL_SECONDS:-30}
E2E_TOOL_FAILED=

# The stage's aspect ratio as the 32-bit float that the game uses.
readonly E2E_ASPECT=1.7776999473571777

# ImageMagick's own convert, not a stand-in of the same name earlier on PATH.
E2E_CONVERT=convert
[[ -x /usr/bin/convert ]] && E2E_CONVERT=/usr/bin/convert

# --- bookkeeping -------------------------------------------------------------

e2e_now_ms() {
	local t=${EPOCHREALTIME/[.,]/}
	echo $((t / 1000))
}

e2e_log() {
	local ms=$(($(e2e_now_ms) - E2E_T0))
	printf '[%3d.%03ds] %s\n' $((ms / 1000)) $((ms % 1000)) "$*"
}

# Ends the session as failed, also when called in a subshell (a command
# substitution, a helper in the background): the session's shell is told to
# exit too. The FAIL line goes to the session's stderr, wherever the stderr
# of the failing step went.
e2e_fail() {
	{
		e2e_log "FAIL: $*"
		if [[ -n $E2E_GAME_LOG && -s $E2E_GAME_LOG ]]; then
			echo "--- last lines of the game's output ($E2E_GAME_LOG) ---"
			tail -n 40 "$E2E_GAME_LOG"
		fi
	} >&"$E2E_ERR"
	[[ $BASHPID == "$E2E_SESSION_PID" ]] || kill -USR1 "$E2E_SESSION_PID" 2>/dev/null || true
	exit 1
}

# The ERR trap: a command of the session's shell failed, so set -e ends the
# session; say which command it was. A command that fails in a subshell shows
# as the failure of the command in the session's shell that ran it (a tool
# that does not return says so itself, see e2e_bounded).
e2e_step_failed() {
	[[ $BASHPID == "$E2E_SESSION_PID" ]] || return 0
	local step=$2 where=() frame line file i=0
	[[ $step != 'return $status' ]] || step=$E2E_TOOL_FAILED # see e2e_bounded
	while frame=$(caller $i); do
		read -r line _ file <<<"$frame"
		where+=("${file##*/}:$line")
		i=$((i + 1))
	done
	e2e_fail "the step '$step' failed with status $1 (at ${where[*]})"
}

# e2e_init NAME TOVIK [ARGS...]
e2e_init() {
	local name=$1
	[[ $# -ge 2 ]] || { echo "usage: $0 TOVIK-BINARY [ARGS...]" >&2; exit 2; }
	E2E_TOVIK=$(realpath "$2")
	shift 2
	E2E_ARGS=("$@")
	E2E_T0=$(e2e_now_ms)
	[[ -x $E2E_TOVIK ]] || { echo "no tovik binary at $E2E_TOVIK" >&2; exit 2; }
	[[ -d $E2E_ROOT/assets ]] || { echo "run from the repository root (no assets/ in $E2E_ROOT)" >&2; exit 2; }
	[[ -x $E2E_XSEND_BIN ]] || { echo "no e2e-xsend at $E2E_XSEND_BIN (build the tests, or set E2E_XSEND)" >&2; exit 2; }
	local tool
	for tool in Xvfb xdpyinfo xdotool import compare identify timeout; do
		type -P "$tool" >/dev/null || { echo "missing tool: $tool (see scripts/install-deps)" >&2; exit 2; }
	done

	E2E_OUT=${E2E_ARTIFACTS:-$E2E_ROOT/build/e2e-artifacts}/$name
	rm -rf "$E2E_OUT"
	mkdir -p "$E2E_OUT"
	E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tovik-e2e.XXXXXX")
	trap e2e_cleanup EXIT
	trap 'exit 143' TERM
	trap 'exit 130' INT
	trap 'exit 1' USR1
	exec {E2E_ERR}>&2
	set -E
	trap 'e2e_step_failed $? "$BASH_COMMAND"' ERR
	e2e_log "session $name; artifacts in $E2E_OUT"
}

e2e_cleanup() {
	local pid
	if [[ -n $E2E_GAME_PID ]]; then
		kill -KILL "$E2E_GAME_PID" 2>/dev/null || true
		wait "$E2E_GAME_PID" 2>/dev/null || true
	fi
	for pid in "${E2E_HELPER_PIDS[@]}"; do
		kill -KILL "$pid" 2>/dev/null || true
		wait "$pid" 2>/dev/null || true
	done
	if [[ -n $E2E_XVFB_PID ]]; then
		kill -TERM "$E2E_XVFB_PID" 2>/dev/null || true
		wait "$E2E_XVFB_PID" 2>/dev/null || true
	fi
	[[ -n $E2E_TMP ]] && rm -rf "$E2E_TMP"
	return 0
}

# --- outside tools ---------------------------------------------------------------

# Every outside tool the sessions call runs under a time limit: import, for
# one, waits for ever on a window that went away while it looked. A tool that
# does not return within E2E_TOOL_SECONDS ends the session, saying so. The
# tool stays in the foreground, so that Ctrl-C reaches it in a session run
# by hand; the limit then holds for the tool itself, not for processes it
# starts (none of these tools start any).
# e2e_bounded TOOL [ARGS...]: runs TOOL, bounded; returns its status.
# A failing tool is named in E2E_TOOL_FAILED, for the ERR trap.
e2e_bounded() {
	local status=0
	E2E_TOOL_FAILED=
	timeout --foreground -k 2 "$E2E_TOOL_SECONDS" "$@" || status=$?
	((status != 124 && status != 137)) || e2e_fail "'$*' did not return within $E2E_TOOL_SECONDS s"
	((status == 0)) || E2E_TOOL_FAILED=$*
	return $status
}

xdotool() { e2e_bounded xdotool "$@"; }
import() { e2e_bounded import "$@"; }
compare() { e2e_bounded compare "$@"; }
identify() { e2e_bounded identify "$@"; }
e2e_convert() { e2e_bounded "$E2E_CONVERT" "$@"; }

# --- the X server --------------------------------------------------------------

# Starts Xvfb and exports DISPLAY. ctest gives every session a display number
# of its own (E2E_DISPLAY): X servers that search for a free number side by
# side (-displayfd) unlink each other's sockets while they probe, and a game
# started then finds no server. Without a number, or when that display is
# taken, the first free one is searched for. A server that announces its
# display but takes no connection is replaced.
e2e_start_x() {
	local attempt
	for attempt in 1 2 3; do
		if ((attempt == 1)) && [[ -n ${E2E_DISPLAY:-} ]]; then
			e2e_try_x ":$E2E_DISPLAY" && return 0
		else
			e2e_try_x && return 0
		fi
		e2e_log "no usable X server on ${DISPLAY:-a free display}; starting another"
		kill -TERM "$E2E_XVFB_PID" 2>/dev/null || true
		wait "$E2E_XVFB_PID" 2>/dev/null || true
		E2E_XVFB_PID=
	done
	e2e_fail "no usable X server after three tries"
}

# e2e_try_x [:N]: one X server, on display N or the first free one.
e2e_try_x() {
	local fd_file=$E2E_TMP/display deadline=$(($(e2e_now_ms) + 15000))
	if [[ -n ${1:-} ]]; then
		echo "${1#:}" >"$fd_file"
		Xvfb "$1" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>>"$E2E_OUT/xvfb.log" &
	else
		: >"$fd_file"
		Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fd_file" 2>>"$E2E_OUT/xvfb.log" &
	fi
	E2E_XVFB_PID=$!
	until [[ -s $fd_file && $(wc -l <"$fd_file") -ge 1 ]]; do
		kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start: $(tail -n 5 "$E2E_OUT/xvfb.log")"
		(($(e2e_now_ms) < deadline)) || e2e_fail "Xvfb gave no display within 15 s"
		sleep 0.05
	done
	export DISPLAY=:$(head -n 1 "$fd_file")
	deadline=$(($(e2e_now_ms) + 5000))
	until timeout 3 xdpyinfo >/dev/null 2>>"$E2E_OUT/xvfb.log"; do
		kill -0 "$E2E_XVFB_PID" 2>/dev/null || return 1
		(($(e2e_now_ms) < deadline)) || return 1
		sleep 0.1
	done
	# The server that answered must be ours. On a display asked for by
	# number that another server holds, our Xvfb gives up and the other
	# answers: the display's lock file names its owner. A display that our
	# Xvfb found itself (-displayfd) is its own while it runs; it takes no
	# lock file then.
	kill -0 "$E2E_XVFB_PID" 2>/dev/null || return 1
	if [[ -n ${1:-} ]]; then
		local owner
		read -r owner 2>/dev/null <"/tmp/.X${DISPLAY#:}-lock" || owner=
		[[ $owner == "$E2E_XVFB_PID" ]] || return 1
	fi
	# It must take another connection too; the screen is white from the
	# start (see e2e_start_game).
	timeout 3 "$E2E_XSEND_BIN" root white 2>>"$E2E_OUT/xvfb.log" || return 1
	e2e_log "X server on $DISPLAY"
}

# --- the game --------------------------------------------------------------------

# e2e_start_game [PREFIX...]: starts tovik in $E2E_GAME_DIR on the X server, with
# dummy audio, behind an optional command prefix (VAR=VALUE settings for env, a
# tool such as valgrind with its options). The screen is white until
# e2e_wait_window has seen the game draw in its window.
e2e_start_game() {
	e2e_xsend root white
	E2E_GAME_LOG=$E2E_OUT/game.log
	E2E_GAME_PREFIX=("$@")
	E2E_WID=
	E2E_STATUS=
	(cd "$E2E_GAME_DIR" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@" "$E2E_TOVIK") \
		</dev/null >"$E2E_GAME_LOG" 2>&1 &
	E2E_GAME_PID=$!
	e2e_log "game started (pid $E2E_GAME_PID) in $E2E_GAME_DIR"
}

# True while the game process runs. A process that has ended counts as ended
# whether bash has collected its status yet (it is gone) or not (a zombie).
e2e_game_alive() {
	[[ -n $E2E_GAME_PID ]] || return 1
	local stat
	stat=$(cat "/proc/$E2E_GAME_PID/stat" 2>/dev/null) || return 1
	stat=${stat##*) }
	[[ ${stat:0:1} != Z ]]
}

e2e_require_alive() {
	e2e_game_alive || { e2e_reap; e2e_fail "the game ended ($(e2e_status_text)) $*"; }
}

# How the game ended, in words.
e2e_status_text() {
	if ((E2E_STATUS > 128)); then
		echo "killed by signal $(kill -l $((E2E_STATUS - 128)) 2>/dev/null || echo $((E2E_STATUS - 128)))"
	else
		echo "status $E2E_STATUS"
	fi
}

# Collects the ended game's status into E2E_STATUS.
e2e_reap() {
	[[ -n $E2E_GAME_PID ]] || return 0
	E2E_STATUS=0
	wait "$E2E_GAME_PID" || E2E_STATUS=$?
	E2E_GAME_PID=
}

# Now and then, with many X servers starting and stopping side by side, a game
# started on a server that has just answered still finds none ("x11 not
# available"). That is the machine, not the game: start a new server and the
# game again, twice at most.
E2E_X_RETRIES=2
e2e_restart_if_no_x() {
	e2e_game_alive && return 0
	grep -q 'Unable to initialize SDL; x11 not available' "$E2E_GAME_LOG" 2>/dev/null || return 0
	((E2E_X_RETRIES-- > 0)) || return 0
	e2e_reap
	cp "$E2E_GAME_LOG" "$E2E_OUT/game-no-x-$E2E_X_RETRIES.log"
	e2e_log "the game found no X server on $DISPLAY; starting another server and the game again"
	kill -TERM "$E2E_XVFB_PID" 2>/dev/null || true
	wait "$E2E_XVFB_PID" 2>/dev/null || true
	E2E_XVFB_PID=
	unset E2E_DISPLAY
	e2e_start_x
	e2e_start_game "${E2E_GAME_PREFIX[@]}"
}

# e2e_wait_window [SECONDS]: waits until the game has drawn a frame in its
# visible window "tovik", puts that window in the screen's top-left corner
# and stores its id in E2E_WID; E2E_SEEN_MS holds when it first saw a window
# of the game (called right after e2e_start_game, about when the first
# window showed). The screen is black again from then on, as the game's own
# bars are: a window that grows shows the screen until the game redraws it.
#
# The window that shows first need not last: when its renderer is OpenGL,
# SDL makes the window anew while it makes the renderer, which can take
# seconds (under valgrind, on a busy machine). The game draws only in the
# window that lasts, so the window to keep is the first one drawn in; any
# other is looked for again until one is.
e2e_wait_window() {
	local limit=${1:-30} deadline wid
	deadline=$(($(e2e_now_ms) + limit * 1000))
	E2E_WID=
	E2E_SEEN_MS=
	while :; do
		e2e_restart_if_no_x
		e2e_require_alive "before its window appeared"
		wid=$(xdotool search --onlyvisible --name '^tovik$' 2>/dev/null | head -n 1 || true)
		[[ -n $E2E_SEEN_MS || -z $wid ]] || E2E_SEEN_MS=$(e2e_now_ms)
		# No window manager places it: put it where the screen has room
		# for every size the sessions give it.
		if [[ -n $wid ]] && e2e_drawn_in "$wid" && xdotool windowmove "$wid" 0 0 2>/dev/null; then
			E2E_WID=$wid
			break
		fi
		(($(e2e_now_ms) < deadline)) || e2e_fail "no window named tovik that the game drew in within $limit s"
		sleep 0.05
	done
	e2e_xsend root black
	e2e_log "window $E2E_WID is up"
}

# e2e_drawn_in WINDOW: whether the game has drawn in WINDOW. A window of
# SDL's has no background of its own, so until the game draws in it, it
# shows the white screen beneath it; every frame of the game has black in it.
# The window's place is looked at on the screen, which never goes away:
# import waits for ever on a window that went away while it looked.
e2e_drawn_in() {
	local file=$E2E_TMP/drawn-in.png key value x= y= w= h= darkest
	while IFS== read -r key value; do
		case $key in X) x=$value ;; Y) y=$value ;; WIDTH) w=$value ;; HEIGHT) h=$value ;; esac
	done < <(xdotool getwindowgeometry --shell "$1" 2>/dev/null || true)
	[[ -n $x && -n $y && -n $w && -n $h ]] || return 1
	import -silent -window root -crop "${w}x$h+$x+$y" "png24:$file" 2>/dev/null || return 1
	darkest=$(e2e_convert "$file" -alpha off -separate -evaluate-sequence min \
		-format '%[fx:int(255*minima+0.5)]' info:) || return 1
	[[ -n $darkest ]] && ((darkest < 255))
}

# e2e_wait_exit SECONDS: waits at most that long for the game to end; then
# E2E_STATUS holds its status. Returns 1 if it is still running.
e2e_wait_exit() {
	local deadline=$(($(e2e_now_ms) + $1 * 1000))
	while e2e_game_alive; do
		(($(e2e_now_ms) < deadline)) || return 1
		sleep 0.05
	done
	e2e_reap
}

# e2e_expect_exit STATUS SECONDS [WHAT]: the game must end with STATUS within SECONDS.
e2e_expect_exit() {
	local want=$1 limit=$2 what=${3:-}
	e2e_wait_exit "$limit" || e2e_fail "the game still runs $limit s later $what"
	[[ $E2E_STATUS == "$want" ]] || e2e_fail "the game ended ($(e2e_status_text)), not with status $want, $what"
	e2e_log "the game exited with status $E2E_STATUS $what"
}

# Fails if the game's output shows a crash, a sanitizer report, an assertion or
# a fatal error.
e2e_expect_clean_log() {
	local bad
	bad=$(grep -E 'Fatal error|AddressSanitizer|LeakSanitizer|runtime error:|Assertion|Segmentation fault|core dumped|X Error|BadWindow' \
		"$E2E_GAME_LOG" | head -n 5 || true)
	[[ -z $bad ]] || e2e_fail "the game's output shows: $bad"
}

# --- input -----------------------------------------------------------------------

# Puts the pointer over the window and gives it the keyboard focus.
e2e_focus() {
	xdotool mousemove --window "$E2E_WID" 400 200
	xdotool windowfocus "$E2E_WID" 2>/dev/null || true
}

e2e_key() { xdotool key --delay 30 "$@"; }
e2e_keydown() { xdotool keydown "$@"; }
e2e_keyup() { xdotool keyup "$@"; }

# e2e_pointer X Y: moves the pointer to window coordinates X Y.
e2e_pointer() { xdotool mousemove --window "$E2E_WID" "$1" "$2"; }
e2e_click() { xdotool click "${1:-1}"; }
e2e_mousedown() { xdotool mousedown "${1:-1}"; }
e2e_mouseup() { xdotool mouseup "${1:-1}"; }

# e2e_resize W H: resizes the window (there is no window manager to refuse).
e2e_resize() { xdotool windowsize "$E2E_WID" "$1" "$2"; }

# e2e_xsend ARGS...: the helper that sends X events that xdotool cannot.
e2e_xsend() { e2e_bounded "$E2E_XSEND_BIN" "$@"; }

# Asks the window to close, as a window manager's close button does.
e2e_close_window() {
	e2e_xsend close "$E2E_WID"
}

# --- looking ---------------------------------------------------------------------

# e2e_shot NAME [WINDOW]: a screenshot of the game's window (or of WINDOW,
# such as root); prints the file's path.
e2e_shot() {
	local file=$E2E_OUT/$1.png
	import -silent -window "${2:-$E2E_WID}" "png24:$file" 2>>"$E2E_OUT/import.log" ||
		e2e_fail "could not take screenshot $1"
	echo "$file"
}

# e2e_size IMAGE: "WIDTH HEIGHT".
e2e_size() { identify -format '%w %h' "$1"; }

# e2e_max IMAGE X Y W H: the brightest channel value (0-255) in the region.
e2e_max() {
	e2e_convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off \
		-separate -evaluate-sequence max -format '%[fx:int(255*maxima+0.5)]' info:
}

# e2e_lit IMAGE X Y W H [LEVEL]: how many pixels of the region have a channel
# above LEVEL (0-255, default 16): the clear colour is black.
e2e_lit() {
	local level=${6:-16}
	e2e_convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off \
		-separate -evaluate-sequence max -threshold "$(awk -v l="$level" 'BEGIN { printf "%.4f", (l + 0.5) * 100 / 255 }')%" \
		-format '%[fx:int(mean*w*h+0.5)]' info:
}

# e2e_changed IMAGE1 IMAGE2 X Y W H: how many pixels of the region differ
# clearly between the two images.
e2e_changed() {
	local a=$E2E_TMP/changed-a.png b=$E2E_TMP/changed-b.png n
	e2e_convert "$1" -crop "${5}x${6}+${3}+${4}" +repage -alpha off "$a"
	e2e_convert "$2" -crop "${5}x${6}+${3}+${4}" +repage -alpha off "$b"
	n=$(compare -metric AE -fuzz 6% "$a" "$b" null: 2>&1 || true)
	echo "${n%% *}"
}

# --- geometry --------------------------------------------------------------------

# e2e_stage_rect W H: "X Y W H", the letterboxed stage in a W by H output.
e2e_stage_rect() {
	awk -v W="$1" -v H="$2" -v r="$E2E_ASPECT" 'BEGIN {
		full = r * H
		if (full == W) { w = W; h = H }
		else if (full > W) { w = W; h = int(W * (1 / r)) }
		else { w = int(full); h = H }
		printf "%d %d %d %d\n", int((W - w) / 2), int((H - h) / 2), w, h
	}'
}

# e2e_node_rect W H MINX MINY MAXX MAXY: "X Y W H", the pixels of a box in
# stage units in a W by H output. The box's corners are taken as 32-bit floats,
# as the game holds them.
e2e_node_rect() {
	local s
	s=$(e2e_stage_rect "$1" "$2")
	awk -v S="$s" -v x0="$(e2e_f32 "$3")" -v y0="$(e2e_f32 "$4")" -v x1="$(e2e_f32 "$5")" -v y1="$(e2e_f32 "$6")" 'BEGIN {
		split(S, s, " ")
		hw = s[3] * 0.5; hh = s[4] * 0.5
		printf "%d %d %d %d\n", int(s[1] + (hw * x0 + hw)), int((s[4] - (hh * y1 + hh)) + s[2]),
			int(hw * (x1 - x0)), int(hh * (y1 - y0))
	}'
}

# e2e_f32 DECIMAL: the nearest 32-bit float, printed exactly enough for awk.
e2e_f32() {
	awk -v x="$1" 'BEGIN {
		if (x == 0) { print 0; exit }
		a = x < 0 ? -x : x
		e = 0
		while (a >= 2) { a /= 2; e++ }
		while (a < 1) { a *= 2; e-- }
		m = int(a * 8388608 + 0.5) / 8388608
		r = m * 2 ^ e
		printf "%.17g\n", x < 0 ? -r : r
	}'
}

# e2e_poll SECONDS NAME PREDICATE [ARGS...]: takes screenshots NAME.png until
# "PREDICATE FILE ARGS..." holds; the last one is kept and its path left in
# E2E_SHOT. Returns 1 when the time is up.
e2e_poll() {
	local limit=$1 name=$2 pred=$3 deadline
	shift 3
	deadline=$(($(e2e_now_ms) + limit * 1000))
	while :; do
		e2e_require_alive "while waiting for $name"
		E2E_SHOT=$(e2e_shot "$name")
		"$pred" "$E2E_SHOT" "$@" && return 0
		(($(e2e_now_ms) < deadline)) || return 1
		sleep 0.1
	done
}

# e2e_rect_lit IMAGE "X Y W H" MIN: at least MIN pixels of the region are lit.
e2e_rect_lit() {
	local r
	read -ra r <<<"$2"
	(($(e2e_lit "$1" "${r[@]}") >= $3))
}

# e2e_rect_dark IMAGE "X Y W H" [MAX]: at most MAX (default 0) pixels of the region are lit.
e2e_rect_dark() {
	local r
	read -ra r <<<"$2"
	(($(e2e_lit "$1" "${r[@]}") <= ${3:-0}))
}

# e2e_sleep_until MS: sleeps until the clock of e2e_now_ms reads MS.
e2e_sleep_until() {
	local left=$(($1 - $(e2e_now_ms)))
	((left > 0)) || return 0
	sleep "$((left / 1000)).$(printf '%03d' $((left % 1000)))"
}

# e2e_flood SECONDS KIND...: sends a stream of random input to the window for
# that long, in batches of chained xdotool commands. Kinds: motion, wheel,
# clicks, keys (any key but Escape), escape. Every key and button is let go
# at the end. The game must live through it.
e2e_flood() {
	local seconds=$1 deadline cmd kind i
	shift
	local kinds=("$@")
	local keys=(a d Left Right Up Down space Return x z 1 Tab BackSpace F1 shift ctrl)
	deadline=$(($(e2e_now_ms) + seconds * 1000))
	while (($(e2e_now_ms) < deadline)); do
		cmd=()
		for ((i = 0; i < 30; i++)); do
			kind=${kinds[RANDOM % ${#kinds[@]}]}
			case $kind in
			motion) cmd+=(mousemove --window "$E2E_WID" $((RANDOM % 800)) $((RANDOM % 450))) ;;
			wheel) cmd+=(click $((4 + RANDOM % 2))) ;;
			clicks)
				case $((RANDOM % 3)) in
				0) cmd+=(click $((1 + RANDOM % 3))) ;;
				1) cmd+=(mousedown 1) ;;
				2) cmd+=(mouseup 1) ;;
				esac
				;;
			keys)
				case $((RANDOM % 3)) in
				0) cmd+=(key --delay 0 "${keys[RANDOM % ${#keys[@]}]}") ;;
				1) cmd+=(keydown "${keys[RANDOM % ${#keys[@]}]}") ;;
				2) cmd+=(keyup "${keys[RANDOM % ${#keys[@]}]}") ;;
				esac
				;;
			escape) cmd+=(key --delay 0 Escape) ;;
			*) e2e_fail "no such kind of input: $kind" ;;
			esac
		done
		xdotool "${cmd[@]}" 2>/dev/null || true
		e2e_require_alive "under a flood of input ($kind)"
	done
	xdotool mouseup 1 keyup "${keys[@]}" 2>/dev/null || true
}
