#!/usr/bin/env bash
# Storms of window resizes, small and large, in each scene: the game goes on
# and shows the right picture once the window has its first size again.
source "$(dirname "$0")/lib.sh"
e2e_init resize-storm "$@"
source "$E2E_DIR/scenes.sh"
RANDOM=1789

# storm NAME COUNT: COUNT resizes in quick succession, then 800 by 450 again.
storm() {
	local cmd=() i
	for ((i = 0; i < $2; i++)); do
		cmd+=(windowsize "$E2E_WID" $((40 + RANDOM % 1200)) $((30 + RANDOM % 900)) sleep 0.01)
	done
	xdotool "${cmd[@]}"
	e2e_require_alive "in a storm of resizes ($1)"
	e2e_resize 800 450
	sleep 0.5
	e2e_require_alive "after a storm of resizes ($1)"
	e2e_log "$1: lived through $2 resizes"
}

e2e_start_x
e2e_start_game
e2e_wait_window
e2e_focus
storm intro 80
e2e_poll 10 intro intro_or_game || e2e_fail "neither the intro's pictures nor the game show after the storm ($E2E_SHOT)"

enter_game
storm game 200
e2e_poll 15 game-after game_ready || e2e_fail "the game does not show after the storm ($E2E_SHOT)"

e2e_key Escape
escaped=$(e2e_now_ms)
sleep 0.5
storm credits 200
e2e_shot credits >/dev/null
e2e_expect_exit 0 $((26 - ($(e2e_now_ms) - escaped) / 1000)) "at the end of the credits"
e2e_expect_clean_log
e2e_log "PASS"
