#!/bin/sh
# Runs the screen-capture tests of ui_tests that need a real X server under
# xvfb-run, with Qt on X11, and expects them to have run and passed.
# Usage: screen_capture_xvfb.sh UI_TESTS_BINARY
set -eu
tests=$1
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
status=0
out=$(env QT_QPA_PLATFORM=xcb PIXORA_REQUIRE_X11=1 \
    LSAN_OPTIONS="suppressions=$here/lsan.supp" \
    timeout 170 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    "$tests" --gtest_filter='ScreenCaptureOnX11.*' 2>&1) || status=$?
echo "$out"
if [ "$status" -ne 0 ]; then
    echo "the screen-capture tests failed"
    exit 1
fi
case "$out" in
    *"[  PASSED  ] 0 tests"* | *"SKIPPED"*) echo "the screen-capture tests did not run"; exit 1 ;;
    *"[  PASSED  ]"*) exit 0 ;;
    *) echo "no test result was reported"; exit 1 ;;
esac
