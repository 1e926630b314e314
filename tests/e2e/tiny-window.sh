#!/usr/bin/env bash
# A window shrunk to one pixel and back, in each scene: the game goes on.
source "$(dirname "$0")/lib.sh"
e2e_init tiny-window "$@"
source "$E2E_DIR/scenes.sh"

# shrink NAME: one pixel for a second, then the first size again.
shrink() {
	e2e_resize 1 1
	sleep 1
	e2e_require_alive "in a 1x1 window ($1)"
	e2e_resize 800 450
	sleep 0.5
	e2e_require_alive "after the window came back from 1x1 ($1)"
	e2e_log "$1: lived through a 1x1 window"
}

e2e_start_x
e2e_start_game
e2e_wait_window
e2e_focus
sleep 0.5
shrink intro
e2e_poll 10 intro intro_or_game || e2e_fail "neither the intro's pictures nor the game show after the shrink ($E2E_SHOT)"

enter_game
shrink game
e2e_poll 15 game-after game_ready || e2e_fail "the game does not show after the shrink ($E2E_SHOT)"

e2e_key Escape
escaped=$(e2e_now_ms)
sleep 1
shrink credits
e2e_shot credits >/dev/null
e2e_expect_exit 0 $((26 - ($(e2e_now_ms) - escaped) / 1000)) "at the end of the credits"
e2e_expect_clean_log
e2e_log "PASS"
