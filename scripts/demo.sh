#!/usr/bin/env bash
# Demo of the release build. Until the command-line host exists it runs the
# release test programs as a smoke check.
set -euo pipefail
BUILD_DIR="${1:-build/release}"
if [ -x "$BUILD_DIR/host/nubrik-host" ]; then
  exec "$BUILD_DIR/host/nubrik-host" info
fi
echo "demo: the command-line host is not built yet; running the release tests as a smoke check"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
