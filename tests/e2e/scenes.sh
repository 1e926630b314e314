# Where the game's pictures are in its first window size, 800 by 450, whose
# letterboxed stage is (0, 0, 799, 450), and how a session tells its scenes
# apart on a screenshot. Regions are "X Y W H" in window pixels.

# The intro's three pictures: bobby, astro and the crater side by side.
INTRO_BOBBY=$(e2e_node_rect 800 450 -1 -0.2 -0.4 0.2)
INTRO_ASTRO=$(e2e_node_rect 800 450 -0.3 -0.2 0.3 0.2)
INTRO_CRATER=$(e2e_node_rect 800 450 0.4 -0.2 1 0.2)

# In the game: bobby's place in the bottom-left corner, the same with room for
# bobby turned about its centre, the planets backdrop over the top 85% of the
# stage, and the whole stage.
GAME_CORNER=$(e2e_node_rect 800 450 -1 -1 -0.8 -0.8)
GAME_CORNER_WIDE="0 370 110 80"
GAME_PLANETS=$(e2e_node_rect 800 450 -1 -0.7 1 1)
GAME_STAGE=$(e2e_stage_rect 800 450)

# The least number of lit pixels that counts as a picture being shown.
readonly E2E_PICTURE_MIN=150

# The intro shows bobby, astro and the crater.
intro_shows_all() {
	e2e_rect_lit "$1" "$INTRO_BOBBY" $E2E_PICTURE_MIN &&
		e2e_rect_lit "$1" "$INTRO_ASTRO" $E2E_PICTURE_MIN &&
		e2e_rect_lit "$1" "$INTRO_CRATER" $E2E_PICTURE_MIN
}

# The game is aiming: the planets are up and bobby sits in its corner.
game_ready() {
	e2e_rect_lit "$1" "$GAME_PLANETS" 20000 &&
		e2e_rect_lit "$1" "$GAME_CORNER" $E2E_PICTURE_MIN
}

# The intro's pictures or, once it has handed over, the game.
intro_or_game() { intro_shows_all "$1" || game_ready "$1"; }

# enter_game [SHOT]: a key skips the intro; the game must be aiming within 15 s
# (the screenshot that shows it is named SHOT, "game" by default).
enter_game() {
	e2e_key Return
	e2e_poll 15 "${1:-game}" game_ready || e2e_fail "the game did not start after a key ($E2E_SHOT)"
}
