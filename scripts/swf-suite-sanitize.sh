#!/bin/sh
# Runs every test.swf below a Flash player's test suite through pixora-cli
# render-swf (best built with the address and undefined-behaviour
# sanitizers), drawing its first and last frame within a time limit. Each
# movie must load and draw (exit 0) or be refused with one line (exit 1);
# anything else - a crash, a sanitizer report, a hang - is listed.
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
    for frame in 0 1000000; do
        timeout --kill-after=10 "$limit" "$cli" render-swf "$swf" --frame "$frame" \
            --out "$work/frame.png" >"$work/out" 2>"$work/err" </dev/null
        status=$?
        if [ $status -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
            ! grep -q 'Sanitizer\|runtime error' "$work/err"; then
            outcome=refused
            break
        fi
        if [ $status -ne 0 ] || grep -q 'Sanitizer\|runtime error' "$work/err"; then
            case $status in
                124 | 137) outcome="no answer within $limit s" ;;
                *) outcome="exit $status: $(grep -m1 'ERROR\|runtime error\|pixora-cli' "$work/err")" ;;
            esac
            break
        fi
    done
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
