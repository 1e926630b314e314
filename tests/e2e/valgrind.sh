#!/usr/bin/env bash
# A short session under valgrind's memcheck: intro, game with a launch,
# credits, and a closed window. No invalid read or write may happen, and what
# is definitely lost at the end must not have been allocated by the game's own
# code (the design never frees the music and the sound effects, which the
# mixer allocates, and the libraries keep their own).
source "$(dirname "$0")/lib.sh"
e2e_init valgrind "$@"
source "$E2E_DIR/scenes.sh"

report=$E2E_OUT/memcheck.txt
e2e_start_x
e2e_start_game valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
	--errors-for-leak-kinds=none --error-exitcode=99 --num-callers=40 --fullpath-after= \
	--suppressions="$E2E_DIR/valgrind.supp" --log-file="$report"
e2e_wait_window 120
e2e_focus
sleep 6
e2e_shot intro >/dev/null
e2e_key Return
e2e_poll 60 game game_ready || e2e_fail "the game did not start under valgrind ($E2E_SHOT)"
e2e_pointer 60 150
sleep 1
e2e_mousedown 1
sleep 0.8
e2e_mouseup 1
sleep 5
e2e_shot flight >/dev/null
e2e_key Escape
sleep 5
e2e_shot credits >/dev/null
e2e_close_window
e2e_wait_exit 120 || e2e_fail "the game did not end under valgrind within 120 s of the close"
e2e_log "the game exited with status $E2E_STATUS under valgrind"

grep -E 'ERROR SUMMARY|definitely lost:' "$report" || true
((E2E_STATUS != 99)) || e2e_fail "memcheck found errors: $(grep -m 3 -E 'Invalid|uninitialised|Mismatched' "$report" | tr '\n' ' ') (see $report)"
((E2E_STATUS == 0)) || e2e_fail "the game exited with status $E2E_STATUS under valgrind"

# Each record of definitely lost memory, with the first frame of its
# allocation that is not the allocator itself: none may be in src/.
own=$(awk -v src="$E2E_ROOT/src/" '
	/are definitely lost in loss record/ { inrec = 1; first = ""; next }
	inrec && /^==[0-9]+== *$/ { inrec = 0; if (index(first, src)) print first; next }
	inrec && first == "" && /(at|by) 0x/ && !/vg_replace_malloc|operator new|g_malloc|g_slice|SDL_malloc|SDL_calloc|SDL_realloc/ { first = $0 }
' "$report")
[[ -z $own ]] || e2e_fail "memory allocated by the game itself is definitely lost: $own"
e2e_log "no invalid access; nothing of the game's own definitely lost"
e2e_log "PASS"
