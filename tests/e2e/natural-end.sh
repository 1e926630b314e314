#!/usr/bin/env bash
# The natural end, with no input at all: the intro hands over to the game by
# itself, the game moves on to the credits 206 s after the music started, and
# the process ends with status 0 about 20 s later.
source "$(dirname "$0")/lib.sh"
e2e_init natural-end "$@"
source "$E2E_DIR/scenes.sh"

e2e_start_x
e2e_start_game
e2e_wait_window
# The music starts when the intro first runs, shortly after the window first
# showed and before the intro's first frame.
shown=$E2E_SEEN_MS
since() { echo $((($(e2e_now_ms) - shown) / 1000)); }

e2e_sleep_until $((shown + 8000))
e2e_poll 5 game game_ready || e2e_fail "the intro did not hand over to the game by itself ($E2E_SHOT)"
e2e_log "the game runs by itself"

# Still the game a few seconds before the time is up.
e2e_sleep_until $((shown + 200000))
e2e_poll 1 game-at-200s game_ready || e2e_fail "the game is gone $(since) s after the music started ($E2E_SHOT)"

# The credits take bobby away within their first 2 s.
e2e_poll 20 credits e2e_rect_dark "$GAME_CORNER" 20 ||
	e2e_fail "no credits by $(since) s after the music started ($E2E_SHOT)"
gone=$(since)
e2e_log "bobby was taken away $gone s after the music started"
((gone >= 205 && gone <= 212)) || e2e_fail "the credits came $gone s after the music started, not 206 s"
sleep 3
e2e_shot credits-picture >/dev/null

e2e_expect_exit 0 30 "at the end of the credits"
ended=$(since)
e2e_log "the process ended $ended s after the music started"
((ended >= 222 && ended <= 235)) || e2e_fail "the process ended $ended s after the music started, not about 226 s"
e2e_expect_clean_log
e2e_log "PASS"
