#!/usr/bin/env bash
# Closing the window, as a window manager's close button does, ends the game
# with status 0 in each scene.
#     close-window.sh TOVIK intro|game|credits
source "$(dirname "$0")/lib.sh"
e2e_init "close-window-${2:-}" "$@"
source "$E2E_DIR/scenes.sh"
scene=${E2E_ARGS[0]:-}
[[ $scene == @(intro|game|credits) ]] || e2e_fail "no such scene: '$scene'"

e2e_start_x
e2e_start_game
e2e_wait_window
e2e_focus
sleep 1.5
if [[ $scene != intro ]]; then
	enter_game
fi
if [[ $scene == credits ]]; then
	e2e_key Escape
	sleep 3
fi
e2e_shot "$scene" >/dev/null
e2e_require_alive "before the window was closed"

e2e_close_window
e2e_expect_exit 0 10 "after the window was closed in the $scene"
e2e_expect_clean_log
e2e_log "PASS"
