#!/usr/bin/env bash
# The demo: a 10 s stereo test signal (a different pink noise in each channel
# and a swept sine) through the factory preset "Presence" at 4x oversampling,
# then pictures of the editor with that state, a few more bands at work and
# the signal flowing. Everything is seeded: two runs write the same bytes, and
# out/editor.png is the README's docs/editor.png.
#   scripts/demo.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail
BUILD_DIR="${1:-build/run}"
OUT_DIR="${2:-out}"
HOST="$BUILD_DIR/host/nubrik-host"
if [ ! -x "$HOST" ] || [ ! -f "$BUILD_DIR/Nubrik.component/Nubrik.so" ]; then
  echo "demo: $HOST or $BUILD_DIR/Nubrik.component is not built (make run builds them)" >&2
  exit 1
fi

mkdir -p "$OUT_DIR"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# sox -R seeds its generators: the same noise on every run. The two channels
# take the first and the second 10 s of one 20 s noise.
F=(-r 48000 -b 32 -e floating-point)
sox -R -n "${F[@]}" -c 1 "$TMP/noise.wav" synth 20 pinknoise vol 0.4
sox -R "$TMP/noise.wav" "$TMP/left.wav" trim 0 10
sox -R "$TMP/noise.wav" "$TMP/right.wav" trim 10 10
sox -R -M "$TMP/left.wav" "$TMP/right.wav" "$TMP/stereo-noise.wav"
sox -R -n "${F[@]}" -c 2 "$TMP/sweep.wav" synth 10 sine 20-20000 vol 0.6
sox -R -m "$TMP/stereo-noise.wav" "$TMP/sweep.wav" "$OUT_DIR/demo-input.wav"

# The plug-in's "default" preset must not come from the user's own folder.
export XDG_DATA_HOME="$TMP/data"
"$HOST" process "$OUT_DIR/demo-input.wav" "$OUT_DIR/demo.wav" \
  --preset Presence --set "OS Mode=4x" --save-state "$OUT_DIR/demo-state.xml" --stats 2>&1 | sed 's/^/demo: /'

# Band 1 a static low shelf, bands 2, 5 and 6 (dynamic in "Presence")
# with thresholds the signal crosses; three seconds of the input, then the
# frame.
EDITOR_ARGS=(--input "$OUT_DIR/demo-input.wav" --state "$OUT_DIR/demo-state.xml"
  --set "Active 1=Static" --set "Freq 1=80" --set "Makeup 1=3"
  --set "Threshold 2=-30" --set "Threshold 5=-32" --set "Threshold 6=-36")
"$HOST" editor "$OUT_DIR/editor.png" "${EDITOR_ARGS[@]}"
"$HOST" editor "$OUT_DIR/editor-150.png" "${EDITOR_ARGS[@]}" --set "GUI Scale=150%"

echo "demo: input  $OUT_DIR/demo-input.wav (10 s, 48 kHz stereo: a different pink noise per channel and a 20 Hz - 20 kHz sweep)"
echo "demo: state  $OUT_DIR/demo-state.xml (factory preset \"Presence\", OS Mode 4x)"
echo "demo: editor $OUT_DIR/editor.png (100 %) and $OUT_DIR/editor-150.png (150 %)"
