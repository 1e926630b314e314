#!/usr/bin/env bash
# One asset file missing or corrupt: the game stops when the scene that needs
# it loads it, with exactly one line "Fatal error: Unable to ..." that names
# the file and gives a reason, and status 1. Each case runs in a scratch copy
# of assets/; the repository's own files are never touched.
#     bad-asset.sh TOVIK FILE       (FILE: a name in assets/, such as crater.svg)
source "$(dirname "$0")/lib.sh"
e2e_init "bad-asset-${2:-}" "$@"
source "$E2E_DIR/scenes.sh"
file=${E2E_ARGS[0]:-}
[[ -n $file && -f $E2E_ROOT/assets/$file ]] || e2e_fail "no such asset: '$file'"

# Which scene loads the file, and the message that its failure gives.
case $file in
music.ogg) scene=intro message="Unable to load music \"assets/music.ogg\"; " ;;
tovik.svg | astro.svg | crater.svg) scene=intro message="Unable to parse \"assets/$file\"; " ;;
dead.svg | planets.svg) scene=game message="Unable to parse \"assets/$file\"; " ;;
winner.wav | launch.wav | crash.wav) scene=game message="Unable to load ${file%.wav} sfx; " ;;
credits.svg) scene=credits message="Unable to parse \"assets/$file\"; " ;;
*) e2e_fail "no rule for asset $file" ;;
esac

# break CASE PATH: breaks the file at PATH in one way.
break_file() {
	local size
	size=$(stat -c %s "$2")
	case $1 in
	missing) rm -f "$2" ;;
	empty) : >"$2" ;;
	# Half an SVG document is not well-formed; a sound cut after 20 bytes
	# has not even its whole header (a sound cut later may still play).
	truncated)
		if [[ $2 == *.svg ]]; then
			truncate -s $((size / 2)) "$2"
		else
			truncate -s 20 "$2"
		fi
		;;
	# Another kind of file under the right name: a sound for a picture, a
	# picture for a sound.
	foreign)
		if [[ $2 == *.svg ]]; then
			cp "$E2E_ROOT/assets/launch.wav" "$2"
		else
			cp "$E2E_ROOT/assets/tovik.svg" "$2"
		fi
		;;
	esac
}

# reach SCENE: drives the game into the scene that loads the file.
reach() {
	[[ $1 == intro ]] && return 0
	e2e_wait_window 20
	e2e_focus
	sleep 1.5
	e2e_key Return
	[[ $1 == game ]] && return 0
	e2e_poll 15 game game_ready || e2e_fail "the game did not start after a key ($E2E_SHOT)"
	e2e_key Escape
}

e2e_start_x
for how in missing empty truncated foreign; do
	E2E_GAME_DIR=$E2E_TMP/$how
	mkdir -p "$E2E_GAME_DIR"
	cp -r "$E2E_ROOT/assets" "$E2E_GAME_DIR/assets"
	break_file "$how" "$E2E_GAME_DIR/assets/$file"
	e2e_log "case $how: assets/$file is $how; it is loaded in the $scene"
	e2e_start_game
	reach "$scene"
	e2e_expect_exit 1 20 "with $how assets/$file"
	cp "$E2E_GAME_LOG" "$E2E_OUT/$how.log"

	fatal=$(grep -c 'Fatal error: Unable to ' "$E2E_GAME_LOG" || true)
	((fatal == 1)) || e2e_fail "$fatal lines of fatal error with $how assets/$file, not one"
	line=$(grep 'Fatal error: Unable to ' "$E2E_GAME_LOG")
	# SDL's log may put the priority in front of the message.
	[[ $line =~ ^(INFO: )?Fatal\ error:\ (.*)$ ]] || e2e_fail "the fatal error is not at the start of its line: $line"
	[[ ${BASH_REMATCH[2]} == "$message"* ]] || e2e_fail "with $how assets/$file the game said: $line"
	# Its reason is never empty, and the line names the file.
	[[ ${line#*; } =~ [^[:space:]] ]] || e2e_fail "with $how assets/$file the game gave no reason: $line"
	[[ $line == *"assets/$file"* ]] || e2e_fail "with $how assets/$file the line does not name the file: $line"
	if grep -E 'AddressSanitizer|runtime error:|Segmentation fault|Assertion' "$E2E_GAME_LOG"; then
		e2e_fail "the game crashed rather than stopping with $how assets/$file"
	fi
	e2e_log "case $how: $line"
done
e2e_log "PASS"
