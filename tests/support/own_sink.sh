#!/usr/bin/env bash
# Runs a test that records the null sink's monitor with a PulseAudio daemon and null sink of its
# own, so that what it records is only what it played: other tests that play to the shared sink
# may run at the same time. Without a sound server to copy (scripts/test starts one) the test
# runs as it is and skips itself.
#   own_sink.sh <command> [arguments...]
set -uo pipefail
if [ -z "${CW_PULSE_NULL_SINK:-}" ] || [ -z "${PULSE_SERVER:-}" ]; then
  exec "$@"
fi
source "$(dirname "$0")/../../scripts/pulse-null"
unset CW_PULSE_NULL_SINK CW_PULSE_PID
trap cw_pulse_stop EXIT
if ! cw_pulse_start; then
  echo "own_sink: could not start a PulseAudio daemon of the test's own" >&2
  [ -n "${CW_PULSE_DIR:-}" ] && cat "$CW_PULSE_DIR/log" >&2
  exit 1
fi
"$@"
