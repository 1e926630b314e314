#!/usr/bin/env bash
# A session finds an X display of its own: run by hand, without a display
# number, and when the number it is given is held by another X server. This
# session holds its own number and runs a short session (the window closed
# in the intro) both ways.
source "$(dirname "$0")/lib.sh"
e2e_init own-display "$@"

e2e_start_x
taken=${DISPLAY#:}

# inner HOW [VAR...]: the short session, with the environment changed by VAR
# (NAME=VALUE, or -u NAME); its own output goes to HOW.log.
inner() {
	local how=$1 status=0
	shift
	env "$@" E2E_ARTIFACTS="$E2E_OUT/$how" \
		bash "$E2E_DIR/close-window.sh" "$E2E_TOVIK" intro >"$E2E_OUT/$how.log" 2>&1 || status=$?
	((status == 0)) || { tail -n 20 "$E2E_OUT/$how.log" >&2; e2e_fail "the session $how ended with status $status"; }
	e2e_log "the session $how passed: $(grep -m 1 'X server on' "$E2E_OUT/$how.log")"
}

inner "on-taken-display-$taken" E2E_DISPLAY="$taken"
inner by-hand -u E2E_DISPLAY -u DISPLAY
e2e_log "PASS"
