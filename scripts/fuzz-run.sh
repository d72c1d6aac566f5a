#!/usr/bin/env bash
# Runs one libFuzzer target on its committed corpus.
#   fuzz-run.sh [--fresh] TARGET CORPUS WORK [libFuzzer options...]
# The committed corpus CORPUS is only read; the inputs the fuzzer finds go to
# WORK (made when missing; emptied first with --fresh, so that a fixed-seed
# run is the same run every time).
#
# A target may write each input to a file under TMPDIR (the preset-file
# target does), which costs far less on a memory-backed folder: where
# /dev/shm is one and writable, TMPDIR is a private folder there for the
# run, removed afterwards.
set -euo pipefail

fresh=0
if [ "${1:-}" = "--fresh" ]; then
  fresh=1
  shift
fi
if [ $# -lt 3 ]; then
  echo "usage: $0 [--fresh] TARGET CORPUS WORK [libFuzzer options...]" >&2
  exit 2
fi
target=$1 corpus=$2 work=$3
shift 3

if [ "$fresh" = 1 ]; then
  rm -rf "$work"
fi
mkdir -p "$work"

shm=/dev/shm
if [ -d "$shm" ] && [ -w "$shm" ] && [ "$(stat -f -c %T "$shm" 2>/dev/null)" = tmpfs ] &&
  tmp=$(mktemp -d "$shm/nubrik-fuzz.XXXXXX" 2>/dev/null); then
  trap 'rm -rf "$tmp"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  export TMPDIR=$tmp
fi
"$target" "$@" "$work" "$corpus"
