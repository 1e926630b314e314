#!/usr/bin/env bash
# Escape while bobby and the crater still slide into place, right after the
# game starts, leads to the same credits as Escape once the game is aiming:
# astro is gone, not left over the credits picture. Two games, one left early
# and one late, are seen at the same moment of their credits, once the credits
# picture is fully in, and must look the same in astro's place.
source "$(dirname "$0")/lib.sh"
e2e_init early-leave "$@"
source "$E2E_DIR/scenes.sh"

# When the credits are seen, counted from the Escape: their picture is fully
# in from 4 s on and the planets fade slowly behind it until 17 s.
readonly CREDITS_SEEN_MS=6000
# How many pixels of astro's place may differ between the two games: the
# fading planets and the moments of the two screenshots are a little apart.
readonly ASTRO_CHANGED_MAX=200
# Bobby fades out in the credits' first 2 s: a screenshot within this time of
# the Escape still shows where the game left it.
readonly BOBBY_SEEN_MS=1200
# How often the early Escape is tried: on a slow machine it can miss the slide.
readonly EARLY_TRIES=3

# play WHEN: one game, left early (Escape 0.1 s after the key that starts it)
# or late (once it is aiming); leaves the credits' screenshot in E2E_SHOT.
# Returns 1 when an early Escape came too late to catch the slide.
play() {
	local when=$1 escaped left where
	e2e_start_game
	e2e_wait_window
	e2e_focus
	# astro must be in: the game takes it over from the intro. The intro
	# hands over by itself at 5 s; astro is fully in at 3.5 s.
	e2e_poll 10 "intro-$when" e2e_rect_lit "$INTRO_ASTRO" $E2E_PICTURE_MIN ||
		e2e_fail "the intro never showed astro ($E2E_SHOT)"
	sleep 0.5
	if [[ $when == early ]]; then
		xdotool key Return sleep 0.1 key Escape
	else
		enter_game "game-$when"
		sleep 0.5
		e2e_key Escape
	fi
	escaped=$(e2e_now_ms)
	e2e_log "Escape in the $when game"

	# Where bobby was left: still sliding, above its corner, or in it.
	left=$(e2e_shot "left-$when")
	(($(e2e_now_ms) - escaped <= BOBBY_SEEN_MS)) || {
		e2e_log "the screenshot came too late to see where bobby was left"
		[[ $when == early ]] && return 1
		e2e_fail "could not see bobby in its corner in time ($left)"
	}
	if [[ $when == early ]]; then
		e2e_rect_dark "$left" "$GAME_CORNER" 20 || {
			e2e_log "the slide was over before the Escape ($left)"
			return 1
		}
		where="during the slide"
	else
		e2e_rect_lit "$left" "$GAME_CORNER" $E2E_PICTURE_MIN || e2e_fail "bobby is not in its corner when the game was left ($left)"
		where="while aiming"
	fi
	e2e_log "the $when game was left $where"

	e2e_sleep_until $((escaped + CREDITS_SEEN_MS))
	E2E_SHOT=$(e2e_shot "credits-$when")
	e2e_require_alive "in the credits"
	e2e_close_window
	e2e_expect_exit 0 10 "after the window was closed in the credits"
	e2e_expect_clean_log
	cp "$E2E_GAME_LOG" "$E2E_OUT/game-$when.log"
}

e2e_start_x
for ((try = 1; ; try++)); do
	play early && break
	e2e_close_window
	e2e_wait_exit 10 || e2e_fail "the game did not end when its window was closed"
	((try < EARLY_TRIES)) || e2e_fail "no Escape caught the slide in $EARLY_TRIES games"
done
early=$E2E_SHOT
play late
late=$E2E_SHOT

n=$(e2e_changed "$early" "$late" $INTRO_ASTRO)
e2e_log "$n pixels of astro's place differ between the credits of the two games"
((n <= ASTRO_CHANGED_MAX)) ||
	e2e_fail "the credits after an early Escape differ in astro's place ($n pixels; $early, $late)"
e2e_log "PASS"
