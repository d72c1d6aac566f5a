#!/usr/bin/env bash
# Runs one libFuzzer target on its committed corpus.
#   fuzz-run.sh [--fresh] TARGET CORPUS WORK [libFuzzer options...]
# The committed corpus CORPUS is only read; the inputs the fuzzer finds go to
# WORK (made when missing; emptied first with --fresh, so that a fixed-seed
# run is the same run every time).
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
exec "$target" "$@" "$work" "$corpus"
