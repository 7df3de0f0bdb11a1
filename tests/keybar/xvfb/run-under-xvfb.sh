#!/bin/sh
# Runs a program on a virtual X display, where xdotool can type and click as a person would.
# Without Xvfb or xdotool the test reports itself skipped (exit code 77).
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed: skipped"; exit 77; }
exec "$(dirname "$0")/../../support/on-virtual-display.sh" "$@"
