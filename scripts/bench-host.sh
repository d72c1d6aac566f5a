#!/usr/bin/env bash
# Times nubrik-host on 60 s of stereo 48 kHz noise for four settings and prints
# the real-time factor of each (inside the plug-in's render calls, and the
# whole run).
set -euo pipefail
BUILD_DIR="${1:-build/release}"
HOST="$BUILD_DIR/host/nubrik-host"
if [ ! -x "$HOST" ] || [ ! -f "$BUILD_DIR/Nubrik.component/Nubrik.so" ]; then
  echo "bench-host: $HOST or its component is not built; skipped"
  exit 0
fi
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
export XDG_DATA_HOME="$TMP/data"
sox -n -r 48000 -c 2 -b 32 -e floating-point "$TMP/noise.wav" synth 60 whitenoise vol 0.25

static=() dynamic=()
for b in 1 2 3 4 5 6; do
  static+=(--set "Active $b=Static" --set "Makeup $b=3")
  dynamic+=(--set "Active $b=Dynamic" --set "Threshold $b=-30")
done

run() {
  local label="$1"; shift
  local t0 t1 stats
  t0=$(date +%s.%N)
  stats="$("$HOST" process "$TMP/noise.wav" "$TMP/out.wav" --stats --quiet "$@" 2>&1 >/dev/null)"
  t1=$(date +%s.%N)
  awk -v l="$label" -v s="$stats" -v a="$t0" -v b="$t1" 'BEGIN {
    n = split(s, w, " "); rt = ""; for (i = 1; i <= n; ++i) if (w[i] ~ /x$/) rt = w[i];
    sub(/x$/, "", rt); printf "| %-28s | %11.1f | %10.1f |\n", l, rt, 60.0 / (b - a) }'
}

echo "nubrik-host, 60 s of stereo noise at 48 kHz, block 512"
echo "| settings                     | RTF plug-in | RTF total  |"
echo "|------------------------------|-------------|------------|"
run "defaults"
run "six static bands" "${static[@]}"
run "six dynamic bands" "${dynamic[@]}"
run "six dynamic bands, 4x" "${dynamic[@]}" --set "OS Mode=4x"
