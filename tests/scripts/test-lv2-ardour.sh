#!/usr/bin/env bash
# The LV2 plug-in in Ardour 7, headless: ardour7-lua runs lv2-ardour-solo.lua
# on Ardour's dummy audio back end (64-frame cycles), in sessions of a
# temporary folder, with a private home (Ardour's configuration, the presets
# it saves). The script moves the band solo as Ardour's generic UI does,
# loads presets as its preset menu does while the transport rolls, and saves,
# closes and reopens a session; after each step what Ardour shows must be
# what the plug-in's saved document plays. Ardour is stopped and reaped
# before the test ends, whatever happens.
#   test-lv2-ardour.sh LV2_PATH URI PLUGIN_SO [SEED]
# PLUGIN_SO (the bundle's shared object) tells whether the plug-in was built
# with a sanitizer; SEED chooses the random steps (a fixed one by default).
set -euo pipefail
lv2_path=$(realpath "$1")
uri=$2
plugin_so=$3
seed=${4:-20261216}
here=$(dirname "$(realpath "$0")")
. "$here/../support/ScriptChecks.sh"

# Ardour is what this test is about: without it the test fails.
for tool in ardour7-lua timeout ldd; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAILED: $tool is not installed (scripts/setup-deps.sh installs the ardour package)"
    exit 1
  fi
done
if ldd "$plugin_so" | grep -q 'libtsan\.so'; then
  echo "skipped: a ThreadSanitizer build of the plug-in does not run inside Ardour, which is not built with it"
  exit 77
fi

. "$here/../support/ProcessGroup.sh"

mkdir -p "$tmp/home/.config" "$tmp/data" "$tmp/run" "$tmp/sessions"
chmod 700 "$tmp/run"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/run
export LV2_PATH=$lv2_path

# Under AddressSanitizer the runtime has to be there before the plug-in.
# Preloaded, it initialises on the first allocation, which on Debian comes
# inside gettext's lock (libgpg-error's constructor) and leaves that lock
# broken, so Ardour's start-up hangs; there the runtime loads with the plug-in
# instead (stack, global and undefined-behaviour checks; the heap stays
# libc's). Leak reports are left to the lilv suites.
ardour_env=()
if asan_rt=$(ldd "$plugin_so" | awk '$1 ~ /^libasan\.so/ { print $3; exit }') && [ -n "$asan_rt" ]; then
  echo 'print("started")' >"$tmp/probe.lua"
  if timeout -k 5 10 env LD_PRELOAD="$asan_rt" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
       ardour7-lua "$tmp/probe.lua" 2>/dev/null </dev/null | grep -qx started; then
    ardour_env=(env LD_PRELOAD="$asan_rt" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}")
    echo "the plug-in is built with AddressSanitizer: Ardour runs with $asan_rt preloaded"
  else
    ardour_env=(env ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0:${ASAN_OPTIONS:-}")
    echo "the plug-in is built with AddressSanitizer: Ardour does not start with $asan_rt preloaded," \
      "so the runtime loads with the plug-in"
  fi
fi

# The Lua script gives up after 150 s; timeout ends Ardour even if this
# script is killed before its trap runs.
log=$tmp/ardour.log
timeout -k 5 170 "${ardour_env[@]}" ardour7-lua "$here/lv2-ardour-solo.lua" "$tmp/sessions" "$uri" "$seed" \
  >"$log" 2>&1 </dev/null &
ardour_pid=$!
pids+=("$ardour_pid")
ardour_status=0
wait "$ardour_pid" || ardour_status=$?

# The script's own lines (a Lua error's among them); the rest of Ardour's
# output, its MIDI audition warnings included, only when something failed.
grep -E '^(seed: |step: |note: |ok: |FAILED: |  |lua: |Error: )' "$log" || true
while IFS= read -r line; do
  case $line in
    "ok: "*) passes=$((passes + 1)) ;;
    "FAILED: "*) failures=$((failures + 1)) ;;
  esac
done < <(grep -E '^(ok|FAILED): ' "$log" || true)
groups=$(grep -cE '^(ok|FAILED): ' "$log" || true)
check "Ardour went through every group of steps (5; seed $seed)" '[ "$groups" = 5 ]'
check "ardour7-lua ends with status 0" '[ "$ardour_status" = 0 ]'
if [ "$ardour_status" != 0 ] || [ "$groups" != 5 ] || [ "$failures" != 0 ]; then
  [ "$ardour_status" = 124 ] && echo "ardour7-lua did not end within 170 s"
  echo "--- Ardour's other output:"
  grep -vE '^(seed: |step: |note: |ok: |FAILED: |  |lua: |Error: )' "$log" | tail -n 40 || true
fi

check_summary
