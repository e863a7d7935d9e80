#!/bin/sh
# Starts the real pixora binary under xvfb-run with its own copy of the
# delivered databases and expects it to report its start window.
# Usage: smoke_test.sh PIXORA_BINARY DATA_DIR
set -eu
binary=$1
data=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$binary" "$dir/pixora"
cp "$data/zeno_c.dll" "$data/zeno_d.dll" "$data/pixora.ini" "$dir/"
out=$(env -u QT_QPA_PLATFORM LSAN_OPTIONS="suppressions=$here/lsan.supp" \
    timeout 90 xvfb-run -a "$dir/pixora" --smoke-test 2>&1) || {
    echo "$out"
    echo "pixora exited with an error"
    exit 1
}
echo "$out"
case "$out" in
    *"pixora: start window shown"*) exit 0 ;;
    *) echo "the start window was not reported"; exit 1 ;;
esac
