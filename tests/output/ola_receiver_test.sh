#!/bin/sh
# Streams a small show over E1.31 to OLA's daemon, a real receiver, and
# checks what it recorded: each frame's channels in order at the frame rate,
# then the blackout. Skipped where OLA is not installed or another daemon
# already runs. Usage: ola_receiver_test.sh PIXORA_CLI
set -eu
cli=$1
for tool in olad ola_patch ola_dev_info ola_recorder; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: skipped"
        exit 77
    fi
done
if ola_dev_info >/dev/null 2>&1; then
    echo "an OLA daemon already runs: skipped"
    exit 77
fi
dir=$(mktemp -d)
chmod 777 "$dir"
olad_pid=""
recorder=""
cleanup() {
    for pid in $recorder $olad_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$dir"
}
trap cleanup EXIT
# olad refuses to run as root.
run_olad="olad"
if [ "$(id -u)" -eq 0 ]; then
    run_olad="setpriv --reuid=nobody --regid=nogroup --clear-groups olad"
fi
HOME=$dir $run_olad -c "$dir" --no-http -l 1 >"$dir/olad.log" 2>&1 &
olad_pid=$!
device=""
for _ in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.5
    device=$(ola_dev_info 2>/dev/null | sed -n 's/^Device \([0-9]*\): E1.31.*/\1/p')
    [ -n "$device" ] && break
done
if [ -z "$device" ]; then
    cat "$dir/olad.log"
    echo "OLA's E1.31 device did not come up: skipped"
    exit 77
fi
ola_patch -d "$device" -p 0 -i -u 1

# Five frames of grey levels 10, 20, ... 50 (stored as twice the level).
project=$dir/p/p.cc
mkdir -p "$dir/p"
"$cli" new "$project" --rows 2 --cols 4 --model QK-SD-1 --ic WS2801 >/dev/null
"$cli" wire "$project" --pattern z-rows --corner lt --block 0,0,1,3 >/dev/null
printf '\0\0\0\005\0\001\0\001\0\0\0\0\0\0\012\012\012\024\024\024\036\036\036\050\050\050\062\062\062' \
    >"$dir/show.qk"
"$cli" import-show "$project" "$dir/show.qk" >/dev/null

# The recorder runs until interrupted.
ola_recorder -r "$dir/rec.txt" -u 1 >/dev/null 2>&1 &
recorder=$!
sleep 0.5
"$cli" stream "$project" --protocol e131 --to 127.0.0.1 --fps 10
sleep 0.3
kill -INT "$recorder"
wait "$recorder" || true
recorder=""

# The show file: "1 <channels>" lines, each followed by the delay in ms.
firsts=$(sed -n 's/^1 \([0-9]*\),.*/\1/p' "$dir/rec.txt" | tr '\n' ' ')
echo "first channel per change: $firsts"
if [ "$firsts" != "20 40 60 80 100 0 " ]; then
    cat "$dir/rec.txt" | cut -c1-80
    echo "OLA did not receive the frames and the blackout in order"
    exit 1
fi
# The rate over frames 2..5 and the blackout (each line the delay in ms
# before the next change): four steps of 100 ms, within 5 %.
delays=$(sed -n '/^[0-9]*$/p' "$dir/rec.txt" | sed -n '2,5p' | tr '\n' ' ')
total=0
for d in $delays; do total=$((total + d)); done
echo "delays between frames (ms): $delays"
if [ "$total" -lt 380 ] || [ "$total" -gt 420 ]; then
    echo "four frame steps took $total ms, not within 5 % of 400 ms"
    exit 1
fi
echo "OLA received every frame at the frame rate"
