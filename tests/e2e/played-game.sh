#!/usr/bin/env bash
# A game played with the mouse, from the first frame to the end of the process:
# the intro fades its three pictures in, a key skips to the game, the pointer
# aims bobby, a press held and let go launches it, bobby flies, the attempt
# ends, a click starts the next one, Escape leads to the credits, and the
# process ends by itself with status 0.
source "$(dirname "$0")/lib.sh"
e2e_init played-game "$@"
source "$E2E_DIR/scenes.sh"

e2e_start_x
e2e_start_game
e2e_wait_window
shown=$E2E_SEEN_MS
e2e_focus

# The intro starts black and fades bobby, astro and the crater in one after
# another: within its first 1.5 s astro and the crater are still invisible.
early=$(e2e_shot intro-early)
if (($(e2e_now_ms) - shown < 1500)); then
	e2e_rect_dark "$early" "$INTRO_ASTRO" || e2e_fail "astro is visible in the intro's first 1.5 s ($early)"
	e2e_rect_dark "$early" "$INTRO_CRATER" || e2e_fail "the crater is visible in the intro's first 1.5 s ($early)"
else
	e2e_log "(the early screenshot came too late to judge)"
fi

# At about 4 s all three pictures are up.
e2e_sleep_until $((shown + 3800))
e2e_poll 6 intro-pictures intro_shows_all ||
	e2e_fail "the intro never showed bobby, astro and the crater together ($E2E_SHOT)"
e2e_log "the intro shows its three pictures"

# A key skips to the game: the planets come up and bobby sits in the
# bottom-left corner.
enter_game game-start
e2e_log "the game is on"
sleep 0.3
unaimed=$(e2e_shot aim-before)

# The pointer aims: bobby turns towards it (steeply up, from the window's
# bottom-left corner).
e2e_pointer 60 $((450 - 300))
sleep 0.3
aimed=$(e2e_shot aim-after)
n=$(e2e_changed "$unaimed" "$aimed" $GAME_CORNER_WIDE)
((n >= 30)) || e2e_fail "bobby did not turn towards the pointer ($n pixels changed; $unaimed, $aimed)"
e2e_log "bobby turned towards the pointer ($n pixels changed)"

# A press held for 0.8 s and let go launches bobby: it leaves its corner, and
# screenshots taken while it flies differ.
e2e_mousedown 1
sleep 0.8
e2e_mouseup 1
flight=()
for i in $(seq -w 1 12); do
	flight+=("$(e2e_shot "flight-$i")")
done
left=0
for shot in "${flight[@]}"; do
	e2e_rect_dark "$shot" "$GAME_CORNER" 20 && left=1
done
((left)) || e2e_fail "bobby never left its corner after the launch (flight-*.png)"
moved=0
for ((i = 1; i < ${#flight[@]}; i++)); do
	n=$(e2e_changed "${flight[i - 1]}" "${flight[i]}" $GAME_STAGE)
	((n > moved)) && moved=$n
done
((moved >= 30)) || e2e_fail "nothing moved on the stage after the launch (flight-*.png)"
e2e_log "bobby flew (up to $moved pixels changed between two screenshots)"

# The flight lasts well under two seconds; then a click starts the next
# attempt, which brings bobby back to its corner.
sleep 2.5
e2e_shot attempt-over >/dev/null
e2e_rect_dark "$E2E_OUT/attempt-over.png" "$GAME_CORNER" 20 ||
	e2e_fail "bobby is back in its corner before the click ($E2E_OUT/attempt-over.png)"
e2e_pointer 400 100
e2e_click 1
e2e_poll 15 next-attempt game_ready || e2e_fail "a click after the attempt did not start another ($E2E_SHOT)"
e2e_log "a click started the next attempt"
game=$E2E_SHOT

# Escape leads to the credits: bobby and the crater fade out, the picture
# changes, and the process ends with status 0 within 25 s.
e2e_key Escape
escaped=$(e2e_now_ms)
sleep 3
credits=$(e2e_shot credits)
e2e_rect_dark "$credits" "$GAME_CORNER" 20 || e2e_fail "bobby is still there 3 s into the credits ($credits)"
n=$(e2e_changed "$game" "$credits" $GAME_STAGE)
((n >= 1000)) || e2e_fail "the credits look like the game ($n pixels changed; $credits)"
sleep 3
e2e_shot credits-later >/dev/null
e2e_expect_exit 0 $((25 - ($(e2e_now_ms) - escaped) / 1000)) "after Escape"
after=$(($(e2e_now_ms) - escaped))
e2e_log "the process ended $((after / 1000)).$((after % 1000 / 100)) s after Escape"
((after >= 15000)) || e2e_fail "the credits ended after only $after ms"
e2e_expect_clean_log
e2e_log "PASS"
