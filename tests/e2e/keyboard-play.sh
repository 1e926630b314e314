#!/usr/bin/env bash
# Keyboard play: held Left and Right turn bobby, a held Space let go launches
# it, and Space after the attempt starts the next one. Which way each arrow
# turns shows in the launch: after Right bobby points below the horizontal and
# is lost at once, low down; after Left it points up and rises over the planets.
source "$(dirname "$0")/lib.sh"
e2e_init keyboard-play "$@"
source "$E2E_DIR/scenes.sh"

e2e_start_x
e2e_start_game
e2e_wait_window
e2e_focus
sleep 1
enter_game game-start
sleep 0.3
straight=$(e2e_shot straight)

# hold KEY SECONDS
hold() {
	e2e_keydown "$1"
	sleep "$2"
	e2e_keyup "$1"
	sleep 0.2
}

# turn KEY NAME: holding KEY turns bobby away from where it pointed at the
# start of the attempt.
turn() {
	local shot n
	hold "$1" 0.3
	shot=$(e2e_shot "$2")
	n=$(e2e_changed "$straight" "$shot" $GAME_CORNER_WIDE)
	((n >= 30)) || e2e_fail "holding $1 did not turn bobby ($straight, $shot)"
	e2e_log "holding $1 turned bobby ($n pixels changed)"
	E2E_SHOT=$shot
}

# launch NAME: Space held and let go launches bobby; the screenshots of the
# next second are NAME-1... Prints the most pixels of the planets that any of
# them shows changed from the picture before the launch.
launch() {
	local before=$E2E_SHOT shot most=0 n i
	hold space 0.6
	for i in 1 2 3 4 5 6; do
		shot=$(e2e_shot "$1-$i")
		n=$(e2e_changed "$before" "$shot" $GAME_PLANETS)
		((n > most)) && most=$n
	done
	echo "$most"
}

# next_attempt NAME: Space after the attempt brings bobby back to its corner,
# pointing as at the start.
next_attempt() {
	sleep 2
	e2e_key space
	e2e_poll 15 "$1" looks_straight || e2e_fail "Space after the attempt did not start another ($E2E_SHOT)"
	e2e_log "Space started the next attempt"
}
looks_straight() { (($(e2e_changed "$straight" "$1" $GAME_CORNER_WIDE) <= 10)); }

turn Right right
n=$(launch low)
((n <= 10)) || e2e_fail "after Right bobby flew up over the planets (low-*.png)"
# Where it lies then depends on the frame rate (one long first step of the
# flight carries it far), so only the next attempt tells that it was lost.
e2e_shot low-end >/dev/null
e2e_log "after Right, Space launched bobby below the horizontal"
next_attempt again

turn Left left
n=$(launch high)
((n > 30)) || e2e_fail "after Left bobby did not rise over the planets (high-*.png)"
e2e_log "after Left, Space launched bobby up over the planets"
next_attempt third

e2e_close_window
e2e_expect_exit 0 10 "after the window was closed"
e2e_expect_clean_log
e2e_log "PASS"
