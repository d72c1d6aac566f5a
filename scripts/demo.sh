#!/usr/bin/env bash
# Demo of the release build: a 10 s stereo test signal (pink noise and a
# swept sine) through the plug-in with the factory preset "Presence" and 4x
# oversampling, via the command-line host; then pictures of the editor with
# that state, a few more bands at work and the signal flowing.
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

# Band 1 a static low shelf, bands 2, 5 and 6 (dynamic in "Presence")
# with thresholds the signal crosses; three seconds of the input, then the
# frame.
EDITOR_ARGS=(--input "$OUT_DIR/demo-input.wav" --state "$OUT_DIR/demo-state.xml"
  --set "Active 1=Static" --set "Freq 1=80" --set "Makeup 1=3"
  --set "Threshold 2=-30" --set "Threshold 5=-32" --set "Threshold 6=-36")
"$HOST" editor "$OUT_DIR/editor.png" "${EDITOR_ARGS[@]}"
"$HOST" editor "$OUT_DIR/editor-150.png" "${EDITOR_ARGS[@]}" --set "GUI Scale=150%"

echo "demo: input  $OUT_DIR/demo-input.wav (10 s, 48 kHz stereo: pink noise and a 20 Hz - 20 kHz sweep)"
echo "demo: output $OUT_DIR/demo.wav (factory preset \"Presence\", OS Mode 4x, latency compensated)"
echo "demo: state  $OUT_DIR/demo-state.xml"
echo "demo: $STATS"
echo "demo: editor $OUT_DIR/editor.png (100 %) and $OUT_DIR/editor-150.png (150 %)"
