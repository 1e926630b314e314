#!/usr/bin/env bash
# A slow start: making the renderer takes three seconds longer (a preloaded
# shim), as it can under valgrind or on a busy machine. On X11, SDL replaces
# the window it showed first by another one for OpenGL while it makes the
# renderer. The session must follow the game to the window it draws in: the
# intro shows there, a key starts the game, and closing that window ends the
# game with status 0.
#     slow-start.sh TOVIK SHIM      (SHIM: the e2e-slow-renderer library)
source "$(dirname "$0")/lib.sh"
e2e_init slow-start "$@"
source "$E2E_DIR/scenes.sh"
shim=${E2E_ARGS[0]:-}
[[ -f $shim ]] || e2e_fail "no shim library at '$shim'"

e2e_start_x
# The shim comes before the sanitizer's runtime in the sanitizer build.
e2e_start_game LD_PRELOAD="$shim" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
e2e_wait_window 60

# The shim names the window that showed first and the one that lasted.
replaced=$(grep -m 1 '^slow-renderer: window ' "$E2E_GAME_LOG" || true)
[[ $replaced =~ ^slow-renderer:\ window\ ([0-9]+)\ became\ ([0-9]+)$ ]] ||
	e2e_fail "the shim did not say which window the renderer came to: '$replaced'"
first=${BASH_REMATCH[1]} last=${BASH_REMATCH[2]}
((first != last)) || e2e_fail "SDL kept the window it showed first ($first): this session no longer tests a replaced window"
((E2E_WID == last)) || e2e_fail "the session kept window $E2E_WID, not $last, which replaced $first"
e2e_log "SDL replaced the window it showed first ($first) by $last, where the game draws"

e2e_focus
e2e_poll 15 intro intro_or_game || e2e_fail "the intro does not show in window $E2E_WID ($E2E_SHOT)"
enter_game
e2e_close_window
e2e_expect_exit 0 10 "after the window was closed in the game"
e2e_expect_clean_log
e2e_log "PASS"
