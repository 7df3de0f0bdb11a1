#!/bin/sh
# Runs a program on a virtual X display, where xdotool can type and click as a person would.
# Without xvfb-run or xdotool the test reports itself skipped (exit code 77).
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipped"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed: skipped"; exit 77; }
exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"
