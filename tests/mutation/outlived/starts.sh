#!/bin/sh
# The test the mutants change: one leaves a copy of sleep from the build
# running in a session of its own, the other fails.
build=$1
leave=no
fail=no
if [ "$leave" = yes ]; then
  cp /bin/sleep "$build/spinner"
  setsid "$build/spinner" 300 </dev/null >/dev/null 2>&1 &
fi
[ "$fail" = no ]
