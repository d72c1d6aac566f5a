#!/usr/bin/env bash
# Fetches and unpacks the Debian source package of an installed library, at
# the installed version and with Debian's patches applied, so that a build can
# compile the very code it otherwise links.
#   fetch-debian-source.sh BINARY-PACKAGE DEST
# Prints the unpacked source folder. A second call with the same version
# installed only prints it again.
#
# The system's package sources may list no deb-src entry (and need not be
# writable), so apt works from a private list in DEST/apt: a deb-src entry
# for every deb entry the system has, else Debian's own archive for the
# system's release.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BINARY-PACKAGE DEST" >&2
  exit 2
fi
binary=$1
mkdir -p "$2"
dest=$(cd "$2" && pwd)

if ! pkgver=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$binary" 2>/dev/null) || [ -z "$pkgver" ]; then
  echo "$0: $binary is not installed" >&2
  exit 1
fi
read -r source version <<<"$pkgver"
stamp=$dest/$source.version
if [ -f "$stamp" ] && [ "$(head -n1 "$stamp")" = "$version" ]; then
  dir=$(sed -n 2p "$stamp")
  if [ -d "$dir" ]; then
    echo "$dir"
    exit 0
  fi
fi

apt_dir=$dest/apt
rm -rf "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
list=$apt_dir/sources.list
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' 2>/dev/null |
  awk 'NF == 3 && $2 != "/" && !seen[$0]++ { print "deb-src " $0 }' >"$list" || true
if [ ! -s "$list" ]; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  if [ -z "$codename" ]; then
    echo "$0: no package source to take $source from" >&2
    exit 1
  fi
  printf 'deb-src http://deb.debian.org/debian %s main\n' "$codename" "$codename-updates" >"$list"
  printf 'deb-src http://deb.debian.org/debian-security %s-security main\n' "$codename" >>"$list"
fi

apt_opts=(
  -o "Dir::Etc::SourceList=$list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  # The downloads go to folders of the build, not to the sandbox user's.
  -o "APT::Sandbox::User=$(id -un)"
)
echo "Fetching the Debian source of $source $version" >&2
apt-get "${apt_opts[@]}" -qq update >&2

work=$dest/unpack
rm -rf "$work"
mkdir -p "$work"
if ! (cd "$work" && apt-get "${apt_opts[@]}" -qq source "$source=$version" >&2); then
  echo "$0: the package sources do not hold $source $version, the installed version" >&2
  exit 1
fi
dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$source-*" | head -n1)
if [ -z "$dir" ]; then
  echo "$0: apt-get source unpacked no folder $source-*" >&2
  exit 1
fi
printf '%s\n%s\n' "$version" "$dir" >"$stamp"
echo "$dir"
