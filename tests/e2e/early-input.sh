#!/usr/bin/env bash
# Keys and clicks sent while the window is still opening, before the game has
# drawn anything: the game must take them in its stride and go on.
source "$(dirname "$0")/lib.sh"
e2e_init early-input "$@"
source "$E2E_DIR/scenes.sh"

e2e_start_x
e2e_start_game

# As soon as the window exists, mapped or not, send it presses: at first
# straight to the window, then through the real input devices once the window
# can take the focus.
deadline=$(($(e2e_now_ms) + 20000))
until wid=$(xdotool search --name '^tovik$' 2>/dev/null | head -n 1) && [[ -n $wid ]]; do
	e2e_require_alive "before its window appeared"
	(($(e2e_now_ms) < deadline)) || e2e_fail "no window named tovik within 20 s"
done
e2e_log "window $wid exists; pressing keys and buttons at it"
E2E_WID=$wid
for ((i = 0; i < 20; i++)); do
	xdotool key --window "$wid" --delay 0 Return space a click --window "$wid" 1 2>/dev/null || true
	if xdotool windowfocus "$wid" 2>/dev/null; then
		xdotool mousemove --window "$wid" 400 200 key --delay 0 Return space click 1 click 3 2>/dev/null || true
	fi
done
e2e_log "sent the early presses"

# The game goes on: its picture comes up and it still takes input.
e2e_wait_window 10
sleep 2
e2e_require_alive "after keys and clicks came while its window opened"
e2e_focus
e2e_key Return
e2e_poll 8 game game_ready || e2e_fail "the game does not show after the early presses ($E2E_SHOT)"

e2e_close_window
e2e_expect_exit 0 10 "after the window was closed"
e2e_expect_clean_log
e2e_log "PASS"
