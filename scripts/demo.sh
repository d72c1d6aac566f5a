#!/usr/bin/env bash
# Demo of the release build: a 10 s stereo test signal (pink noise and a
# swept sine) through the plug-in with the factory preset "Presence" and 4x
# oversampling, via the command-line host.
set -euo pipefail
BUILD_DIR="${1:-build/release}"
HOST="$BUILD_DIR/host/nubrik-host"
if [ ! -x "$HOST" ] || [ ! -f "$BUILD_DIR/Nubrik.component/Nubrik.so" ]; then
  echo "demo: the command-line host or the component is not built; running the release tests as a smoke check"
  exec ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
fi

OUT_DIR="out"
mkdir -p "$OUT_DIR"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

sox -n -r 48000 -c 2 -b 32 -e floating-point "$TMP/noise.wav" synth 10 pinknoise vol 0.2
sox -n -r 48000 -c 2 -b 32 -e floating-point "$TMP/sweep.wav" synth 10 sine 20-20000 vol 0.3
sox -m "$TMP/noise.wav" "$TMP/sweep.wav" "$OUT_DIR/demo-input.wav"

# The plug-in's "default" preset must not come from the user's own folder.
export XDG_DATA_HOME="$TMP/data"
STATS="$("$HOST" process "$OUT_DIR/demo-input.wav" "$OUT_DIR/demo.wav" \
  --preset Presence --set "OS Mode=4x" --save-state "$OUT_DIR/demo-state.xml" --stats 2>&1 >/dev/null)"

echo "demo: input  $OUT_DIR/demo-input.wav (10 s, 48 kHz stereo: pink noise and a 20 Hz - 20 kHz sweep)"
echo "demo: output $OUT_DIR/demo.wav (factory preset \"Presence\", OS Mode 4x, latency compensated)"
echo "demo: state  $OUT_DIR/demo-state.xml"
echo "demo: $STATS"
