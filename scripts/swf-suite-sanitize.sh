#!/bin/sh
# Runs every test.swf below a Flash player's test suite through pixora-cli
# render-swf (best built with the address and undefined-behaviour
# sanitizers): each movie is loaded, played through to its last frame and
# that frame drawn, within a time limit. It must load and draw (exit 0) or
# be refused with one line (exit 1); anything else - a crash, a sanitizer
# report, a hang - is listed.
#
#   scripts/swf-suite-sanitize.sh PIXORA_CLI SUITE_FOLDER [SECONDS_PER_FILE]
set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 PIXORA_CLI SUITE_FOLDER [SECONDS_PER_FILE]" >&2
    exit 2
fi
cli=$1
suite=$2
limit=${3:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

loaded=0
refused=0
failed=0
list="$work/files"
find "$suite" -name test.swf | sort >"$list"
while IFS= read -r swf; do
    outcome=loaded
    timeout --kill-after=10 "$limit" "$cli" render-swf "$swf" --frame 1000000 \
        --out "$work/frame.png" >"$work/out" 2>"$work/err" </dev/null
    status=$?
    if grep -q 'Sanitizer\|runtime error' "$work/err"; then
        outcome="exit $status: $(grep -m1 'ERROR\|runtime error' "$work/err")"
    elif [ $status -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ]; then
        outcome=refused
    elif [ $status -eq 124 ] || [ $status -eq 137 ]; then
        outcome="no answer within $limit s"
    elif [ $status -ne 0 ]; then
        outcome="exit $status: $(head -c 300 "$work/err")"
    fi
    case $outcome in
        loaded) loaded=$((loaded + 1)) ;;
        refused)
            refused=$((refused + 1))
            echo "refused $swf: $(cat "$work/err")"
            ;;
        *)
            failed=$((failed + 1))
            echo "FAILED $swf: $outcome"
            ;;
    esac
done <"$list"
echo "movies $((loaded + refused + failed)): loaded $loaded, refused with a message $refused, failed $failed"
[ $failed -eq 0 ]
