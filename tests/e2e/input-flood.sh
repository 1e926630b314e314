#!/usr/bin/env bash
# Floods of input in every scene: pointer motion and the wheel in the intro
# (which leave it running), every key but Escape, buttons and motion in the
# game, and everything, Escape included, in the credits. The game lives
# through it all and ends at the end of the credits with status 0.
source "$(dirname "$0")/lib.sh"
e2e_init input-flood "$@"
source "$E2E_DIR/scenes.sh"
RANDOM=2024

e2e_start_x
e2e_start_game
e2e_wait_window
shown=$(e2e_now_ms)
e2e_focus

# The intro ignores motion and the wheel: it is still on after them (it
# hands over to the game by itself only 5 s after its first frame).
e2e_flood 2 motion wheel
e2e_log "flooded the intro"
e2e_shot intro >/dev/null
game_ready "$E2E_OUT/intro.png" && e2e_fail "motion or the wheel skipped the intro ($E2E_OUT/intro.png)"

enter_game
e2e_flood 8 motion wheel clicks keys
e2e_log "flooded the game"
e2e_shot game-after >/dev/null

e2e_key Escape
escaped=$(e2e_now_ms)
e2e_flood 6 motion wheel clicks keys escape
e2e_log "flooded the credits"
e2e_shot credits >/dev/null
e2e_expect_exit 0 $((26 - ($(e2e_now_ms) - escaped) / 1000)) "at the end of the credits"
e2e_expect_clean_log
e2e_log "PASS"
