#!/bin/sh
# Runs a test program on a virtual X display, with the openbox window manager (--wm) or bare.
# Without Xvfb, or without openbox and xdotool when it is asked for, the test reports itself
# skipped (exit code 77).
wm=""
if [ "$1" = "--wm" ]; then
  wm=1
  shift
fi
display="$(dirname "$0")/../../support/on-virtual-display.sh"
if [ -n "$wm" ]; then
  command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed: skipped"; exit 77; }
  command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed: skipped"; exit 77; }
  # The program starts once the window manager has taken the screen.
  exec "$display" sh -c '
    . "$0"
    openbox >/dev/null 2>&1 &
    wm=$!
    wait_for_window_manager $wm || exit 1
    "$@"; status=$?; kill $wm 2>/dev/null; exit $status' "$(dirname "$0")/../../support/wait-for-window.sh" "$@"
fi
exec "$display" "$@"
