#!/usr/bin/env bash
# Keys and clicks that come while the window is still opening, before the game
# has drawn its first frame: the game takes them in its stride and goes on.
source "$(dirname "$0")/lib.sh"
e2e_init early-input "$@"
source "$E2E_DIR/scenes.sh"

e2e_start_x
# The helper watches for the window from before the game starts and presses
# Return, Space and a mouse button at it from the moment it exists (it waits
# at most 30 s for the window).
E2E_TOOL_SECONDS=40 e2e_xsend early-presses tovik 3 >"$E2E_TMP/early-window" &
presser=$!
E2E_HELPER_PIDS+=("$presser")
e2e_start_game
wait "$presser" || e2e_fail "could not press keys at the opening window"
e2e_log "pressed keys and buttons at window $(<"$E2E_TMP/early-window") from its creation on, for 3 s"

# The game goes on, in the intro or, when the later presses skipped it, in
# the game, and takes input as usual.
e2e_wait_window 10
sleep 1
e2e_require_alive "after keys and clicks came while its window opened"
e2e_focus
e2e_key Return
e2e_poll 15 game game_ready || e2e_fail "the game does not show after the early presses ($E2E_SHOT)"

e2e_close_window
e2e_expect_exit 0 10 "after the window was closed"
e2e_expect_clean_log
e2e_log "PASS"
