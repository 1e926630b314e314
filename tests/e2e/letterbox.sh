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
e2e_key Return
e2e_poll 8 game game_ready || e2e_fail "the game did not start after a key ($E2E_SHOT)"
sleep 0.3

# shows_size IMAGE W H: the screenshot is W by H.
shows_size() { [[ $(e2e_size "$1") == "$2 $3" ]]; }

# resize_to W H: resizes the window and waits until screenshots of that size
# stop changing: the game has drawn the stage at the new size.
resize_to() {
	local w=$1 h=$2 prev
	e2e_resize "$w" "$h"
	e2e_poll 5 "window-${w}x$h" shows_size "$w" "$h" || e2e_fail "the window did not become ${w}x$h ($E2E_SHOT)"
	sleep 0.5
	prev=$(e2e_shot "window-${w}x$h-settling")
	e2e_poll 5 "window-${w}x$h" same_as "$prev" || e2e_fail "the ${w}x$h frames keep changing ($E2E_SHOT)"
}
same_as() {
	local n
	n=$(e2e_changed "$1" "$2" 0 0 $(e2e_size "$1"))
	cp "$1" "$2"
	((n == 0))
}

# dark IMAGE "X Y W H" WHAT: the region is exactly the clear colour.
dark() {
	local r m
	read -ra r <<<"$2"
	m=$(e2e_max "$1" "${r[@]}")
	((m == 0)) || e2e_fail "$3 is not black (brightest channel $m; $1)"
}
# lit IMAGE "X Y W H" MIN WHAT: the stage shows there.
lit() { e2e_rect_lit "$1" "$2" "$3" || e2e_fail "$4 shows no stage ($1)"; }

# bars_above_below W H TOP: a stage as wide as the window with TOP rows of bar
# above it and the rest of the rows below it.
bars_above_below() {
	local w=$1 h=$2 top=$3 img
	local bottom=$((top + $(e2e_stage_rect "$w" "$h" | cut -d' ' -f4)))
	resize_to "$w" "$h"
	img=$E2E_SHOT
	dark "$img" "0 0 $w $top" "the top bar (rows 0-$((top - 1)))"
	lit "$img" "0 $top $w 1" $((w * 9 / 10)) "row $top, the stage's top row,"
	lit "$img" "0 $((top + 20)) 1 1" 1 "column 0 of the stage"
	lit "$img" "$((w - 1)) $((top + 20)) 1 1" 1 "column $((w - 1)) of the stage"
	dark "$img" "0 $bottom $w $((h - bottom))" "the bottom bar (rows $bottom-$((h - 1)))"
	e2e_log "${w}x$h: $top rows of bar above the stage, $((h - bottom)) below"
}

# At 800 by 450 the stage is 799 pixels wide: only the rightmost column is bar.
right_column() {
	local img
	resize_to 800 450
	img=$E2E_SHOT
	dark "$img" "799 0 1 450" "column 799"
	lit "$img" "798 0 1 300" 100 "column 798"
	lit "$img" "0 0 800 1" 700 "row 0"
	e2e_log "800x450: one column of bar on the right"
}

right_column
bars_above_below 800 600 75
bars_above_below 1024 768 96
right_column

e2e_close_window
e2e_expect_exit 0 10 "after the window was closed"
e2e_expect_clean_log
e2e_log "PASS"
