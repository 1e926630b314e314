#!/usr/bin/env bash
# A window so large that the game's pictures outgrow the renderer's largest
# texture (16384 pixels with Mesa's software OpenGL under Xvfb), in the game
# and in the credits: the game draws them smaller and stretched, goes on, and
# draws normally once the window has its first size again.
source "$(dirname "$0")/lib.sh"
e2e_init giant-window "$@"
source "$E2E_DIR/scenes.sh"

# The screen is far smaller than such a window, so the screen is what is
# looked at: a frame drawn at the giant size is seen in its corner, where the
# stage starts below a few rows of bar (at 800 by 450 it starts at row 0) with
# the planets across its top row.
# giant_frame IMAGE TOP: TOP rows of bar, then the stage's top row lit.
giant_frame() {
	local w
	w=$(e2e_size "$1" | cut -d' ' -f1)
	e2e_rect_dark "$1" "0 0 $w $2" && e2e_rect_lit "$1" "0 $2 $w 1" $((w * 9 / 10))
}

# A frame drawn at 800 by 450 has bar in its rightmost column, where what is
# left of a giant frame shows the planets.
# game_back IMAGE: such a frame of the game.
game_back() { e2e_rect_dark "$1" "799 0 1 450" && game_ready "$1"; }
# credits_back IMAGE: such a frame of the credits: the credits picture in the
# middle, and no bobby.
credits_back() {
	e2e_rect_dark "$1" "799 0 1 450" && e2e_rect_dark "$1" "$GAME_CORNER" 20 &&
		e2e_rect_lit "$1" "$CREDITS_PICTURE" $E2E_PICTURE_MIN
}
CREDITS_PICTURE=$(e2e_node_rect 800 450 -0.8 -0.8 0.8 0.8)

# giant NAME W H: resizes the window to W by H, waits for a frame drawn at that
# size, then gives the window its first size again.
giant() {
	local name=$1 w=$2 h=$3 top deadline shot
	top=$(e2e_stage_rect "$w" "$h" | cut -d' ' -f2)
	e2e_resize "$w" "$h"
	deadline=$(($(e2e_now_ms) + GIANT_WAIT * 1000))
	while :; do
		e2e_require_alive "in a ${w}x$h window ($name)"
		shot=$(e2e_shot "$name-giant" root)
		giant_frame "$shot" "$top" && break
		(($(e2e_now_ms) < deadline)) || e2e_fail "no frame drawn at ${w}x$h within $GIANT_WAIT s ($name, $shot)"
		sleep 0.2
	done
	e2e_log "$name: drew a frame at ${w}x$h"
	e2e_resize 800 450
	sleep 0.5
	e2e_require_alive "after the window came back from ${w}x$h ($name)"
}

# Drawing at such a size takes seconds on a software renderer (rasterizing the
# planets alone takes about four), longer on a busy machine.
GIANT_WAIT=60

e2e_start_x
e2e_start_game
e2e_wait_window
e2e_focus
sleep 0.5
enter_game
# The planets, as wide as the stage: 16500 pixels.
giant game 16500 9300
e2e_poll 30 game-after game_back || e2e_fail "the game does not show after the giant window ($E2E_SHOT)"
e2e_log "the game shows again at 800x450"

# Half a second after Escape the credits have begun; the planets behind them
# fade out for 17 s, and at 2 s the credits picture comes in.
e2e_key Escape
sleep 0.5
giant credits 16500 9300
e2e_poll 15 credits-after credits_back || e2e_fail "the credits do not show after the giant window ($E2E_SHOT)"
e2e_log "the credits show again at 800x450"
e2e_expect_exit 0 26 "at the end of the credits"
e2e_expect_clean_log
e2e_log "PASS"
