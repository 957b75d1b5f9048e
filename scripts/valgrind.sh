#!/usr/bin/env bash
# Runs the offscreen GUI tests (and the coordinates tests) once under valgrind's memcheck: any invalid read
# or write, use of uninitialised memory, or definite leak fails the run. Too slow for every CI run.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build ] || bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
status=0
for test in build/tests/ui/test_ui build/tests/coordinates/test_coordinates; do
    [ -x "$test" ] || continue
    echo "== valgrind $test"
    if ! valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
            --show-leak-kinds=definite --suppressions=scripts/valgrind.supp --num-callers=30 \
            "$test" > "build/$(basename "$test").valgrind.log" 2>&1; then
        status=1
        grep -E '==[0-9]+== (Invalid|Conditional|Use of|.*definitely lost)' "build/$(basename "$test").valgrind.log" | head -n 20
    fi
    grep -E 'ERROR SUMMARY|definitely lost|indirectly lost' "build/$(basename "$test").valgrind.log" | tail -n 3
done
exit $status
