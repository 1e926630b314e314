#!/usr/bin/env bash
# Letterboxing: however the window is sized, the stage keeps its aspect ratio
# and the rest of the window shows bars in the clear colour (black). The
# game's planets backdrop spans the stage's full width from its top edge, so
# the bars' edges show on a screenshot of the game.
source "$(dirname "$0")/lib.sh"
e2e_init letterbox "$@"
source "$E2E_DIR/scenes.sh"

e2e_start_x
e2e_start_game
e2e_wait_window
e2e_focus
sleep 1
enter_game
sleep 0.3

# A check names what it finds wrong in E2E_WRONG and returns 1.
# dark IMAGE "X Y W H" WHAT: the region is exactly the clear colour.
dark() {
	local r m
	read -ra r <<<"$2"
	m=$(e2e_max "$1" "${r[@]}")
	((m == 0)) || { E2E_WRONG="$3 is not black (brightest channel $m)"; return 1; }
}
# lit IMAGE "X Y W H" MIN WHAT: the stage shows there.
lit() { e2e_rect_lit "$1" "$2" "$3" || { E2E_WRONG="$4 shows no stage"; return 1; }; }

# bars_above_below IMAGE W H TOP: a stage as wide as the window with TOP rows
# of bar above it and the rest of the rows below it.
bars_above_below() {
	local img=$1 w=$2 h=$3 top=$4 bottom
	bottom=$((top + $(e2e_stage_rect "$w" "$h" | cut -d' ' -f4)))
	[[ $(e2e_size "$img") == "$w $h" ]] || { E2E_WRONG="the window is not ${w}x$h"; return 1; }
	dark "$img" "0 0 $w $top" "the top bar (rows 0-$((top - 1)))" &&
		lit "$img" "0 $top $w 1" $((w * 9 / 10)) "row $top, the stage's top row," &&
		lit "$img" "0 $((top + 20)) 1 1" 1 "column 0 of the stage" &&
		lit "$img" "$((w - 1)) $((top + 20)) 1 1" 1 "column $((w - 1)) of the stage" &&
		dark "$img" "0 $bottom $w $((h - bottom))" "the bottom bar (rows $bottom-$((h - 1)))"
}

# right_column IMAGE: at 800 by 450 the stage is 799 pixels wide, so only the
# rightmost column is bar.
right_column() {
	local img=$1
	[[ $(e2e_size "$img") == "800 450" ]] || { E2E_WRONG="the window is not 800x450"; return 1; }
	dark "$img" "799 0 1 450" "column 799" &&
		lit "$img" "798 0 1 300" 100 "column 798" &&
		lit "$img" "0 0 800 1" 700 "row 0"
}

# resized W H CHECK ARGS...: resizes the window and waits for a frame that
# passes "CHECK SCREENSHOT ARGS..."; a frame drawn before the resize cannot,
# and the game may take a moment to draw at the new size. Fails with what
# the last screenshot shows wrong.
resized() {
	local w=$1 h=$2
	shift 2
	e2e_resize "$w" "$h"
	e2e_poll 15 "window-${w}x$h" "$@" || e2e_fail "at ${w}x$h, $E2E_WRONG ($E2E_SHOT)"
}

resized 800 450 right_column
e2e_log "800x450: one column of bar on the right"
resized 800 600 bars_above_below 800 600 75
e2e_log "800x600: 75 rows of bar above the stage, 75 below"
resized 1024 768 bars_above_below 1024 768 96
e2e_log "1024x768: 96 rows of bar above the stage, 96 below"
resized 800 450 right_column
e2e_log "800x450 again: one column of bar on the right"

e2e_close_window
e2e_expect_exit 0 10 "after the window was closed"
e2e_expect_clean_log
e2e_log "PASS"
