#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, only when missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libtinyxml-dev libpng-dev zlib1g-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  libsndfile1-dev libgtest-dev libbenchmark-dev sox
  python3 python3-pil
  clang libclang-rt-dev
  lv2-dev liblilv-dev lilv-utils sordi jalv jackd2 ardour
  libx11-dev libxext-dev libxtst-dev libxfixes-dev xvfb x11-utils x11-apps netpbm
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup-deps: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
