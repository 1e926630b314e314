#!/usr/bin/env bash
# The README's commands share one build folder. scripts/play, run first as a
# new user runs it, must leave that folder ready for scripts/check and the
# perf scripts: every test listed, every benchmark a target. Played in a
# scratch copy of the source as it stands, with the package installer stubbed
# out (the packages are here already) and a video driver that SDL does not
# have, so that the game it starts stops at once.
#     bash tests/scripts/play-then-check.sh     (from the repository root)
set -euo pipefail
root=$PWD
[[ -f $root/scripts/play ]] || { echo "run from the repository root" >&2; exit 2; }

fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tovik-play.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

mkdir "$scratch/src" "$scratch/bin"
tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$scratch/src" -xf -
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/apt-get"
chmod +x "$scratch/bin/apt-get"

status=0
(cd "$scratch/src" && exec env PATH="$scratch/bin:$PATH" SDL_VIDEODRIVER=none bash scripts/play) \
	>"$scratch/play.log" 2>&1 </dev/null || status=$?
grep -q 'Fatal error: Unable to initialize SDL; none not available' "$scratch/play.log" && ((status == 1)) || {
	tail -n 20 "$scratch/play.log"
	fail "scripts/play did not build and start the game (status $status)"
}
echo "scripts/play built the game and started it"

# The tests that ctest lists before a build (the sessions; GoogleTest's are
# listed as their binaries are built), and the targets of the tests and the
# benchmarks that scripts/check and the perf scripts build.
got=$(ctest --test-dir "$scratch/src/build" -N | sed -n 's/^Total Tests: //p')
((${got:-0} > 0)) || fail "after scripts/play, ctest finds no tests in build"
for target in shell_test game_test game_bench svg_bench; do
	ninja -C "$scratch/src/build" -t query "$target" >/dev/null 2>&1 ||
		fail "after scripts/play, the build has no target $target"
done
echo "after scripts/play, ctest finds $got tests before the build, and the build has the tests' and benchmarks' targets"
echo PASS
