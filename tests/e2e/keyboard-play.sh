#!/usr/bin/env bash
# Keyboard play: held arrow keys and A turn bobby (Left and Right for the same
# time bring it back to where it was), a held Space let go launches it, and
# Space after the attempt starts the next one.
source "$(dirname "$0")/lib.sh"
e2e_init keyboard-play "$@"
source "$E2E_DIR/scenes.sh"

e2e_start_x
e2e_start_game
e2e_wait_window
e2e_focus
sleep 1
e2e_key Return
e2e_poll 8 game-start game_ready || e2e_fail "the game did not start after a key ($E2E_SHOT)"
sleep 0.3
straight=$(e2e_shot straight)

# hold KEY SECONDS
hold() {
	e2e_keydown "$1"
	sleep "$2"
	e2e_keyup "$1"
	sleep 0.2
}

hold Left 0.4
turned=$(e2e_shot left)
hold Right 0.4
back=$(e2e_shot right)
n_turned=$(e2e_changed "$straight" "$turned" $GAME_CORNER_WIDE)
n_back=$(e2e_changed "$straight" "$back" $GAME_CORNER_WIDE)
e2e_log "Left turned $n_turned pixels; Right for as long left $n_back changed"
((n_turned >= 30)) || e2e_fail "holding Left did not turn bobby ($straight, $turned)"
((n_back * 2 < n_turned)) || e2e_fail "holding Right did not turn bobby back ($straight, $back)"

# A turns the same way as Left: up, ready for a launch.
hold a 0.3
aimed=$(e2e_shot a)
n=$(e2e_changed "$back" "$aimed" $GAME_CORNER_WIDE)
((n >= 30)) || e2e_fail "holding A did not turn bobby ($back, $aimed)"

# Space held and let go launches bobby out of its corner.
hold space 0.7
e2e_poll 2 launched e2e_rect_dark "$GAME_CORNER" 20 || e2e_fail "bobby did not leave its corner after Space ($E2E_SHOT)"
e2e_log "Space launched bobby"

# After the attempt, Space starts the next one.
sleep 2.5
e2e_key space
e2e_poll 5 next-attempt game_ready || e2e_fail "Space after the attempt did not start another ($E2E_SHOT)"
e2e_log "Space started the next attempt"

e2e_close_window
e2e_expect_exit 0 10 "after the window was closed"
e2e_expect_clean_log
e2e_log "PASS"
