#!/bin/sh
# Runs a test program on a virtual X display, with the openbox window manager (--wm) or bare.
# Without xvfb-run, or without openbox when it is asked for, the test reports itself skipped
# (exit code 77).
wm=""
if [ "$1" = "--wm" ]; then
  wm=1
  shift
fi
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipped"; exit 77; }
if [ -n "$wm" ]; then
  command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed: skipped"; exit 77; }
  exec xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'openbox >/dev/null 2>&1 & sleep 1; "$@"; status=$?; kill $! 2>/dev/null; exit $status' run-on-screen "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"
