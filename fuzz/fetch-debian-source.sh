#!/usr/bin/env bash
# Fetches and unpacks the Debian source package of an installed library, at
# the installed version and with Debian's patches applied, so that a build can
# compile the very code it otherwise links.
#   fetch-debian-source.sh BINARY-PACKAGE DEST
# Prints the unpacked source folder. A second call with the same version
# installed only prints it again. When the source cannot be had, the last
# line on standard error says why, and the status is 1.
#
# The package sources are the system's own: the one entry of its apt
# configuration that the installed version comes from, options (signed-by=,
# ...) and all, as a deb-src entry. The system's list may have no deb-src
# entry and need not be writable, so apt works from a private list in
# DEST/apt; no other entry is asked, since a repository that publishes no
# sources would stop the update.
set -euo pipefail

me=$(basename "$0")
fail()
{
  echo "$me: $*" >&2
  exit 1
}

if [ $# -ne 2 ]; then
  echo "usage: $0 BINARY-PACKAGE DEST" >&2
  exit 2
fi
binary=$1
mkdir -p "$2"
dest=$(cd "$2" && pwd)
export LC_ALL=C

if ! pkgver=$(dpkg-query -W -f='${source:Package} ${source:Version} ${Version}\n' "$binary" 2>/dev/null | head -n1) ||
  [ -z "$pkgver" ]; then
  fail "$binary is not installed"
fi
read -r source version binversion <<<"$pkgver"
stamp=$dest/$source.version
if [ -f "$stamp" ] && [ "$(head -n1 "$stamp")" = "$version" ]; then
  dir=$(sed -n 2p "$stamp")
  if [ -d "$dir" ]; then
    echo "$dir"
    exit 0
  fi
fi

# The index the installed version was taken from, as apt describes it
# ("URI SUITE/COMPONENT ARCH Packages"): the first one under the installed
# version in the version table, other than dpkg's status file (a path).
origin=$(apt-cache policy "$binary" 2>/dev/null | awk -v v="$binversion" '
  /^ (\*\*\*|   ) [^ ]/ { mine = (($1 == "***" ? $2 : $1) == v); next }
  mine && $2 !~ /^\// { $1 = ""; sub(/^ /, ""); print; exit }')
# The system's entries (FILE:N) and the indexes each lists, downloaded or not.
targets=$(apt-get indextargets --no-release-info --format '$(SOURCESENTRY) $(DESCRIPTION)' 'Identifier: Packages' \
  2>/dev/null || true)
if [ -z "$targets" ]; then
  fail "the system's apt configuration lists no package source, so $source $version cannot be fetched"
fi
if [ -z "$origin" ]; then
  fail "no package source of the system lists $binary $binversion, the installed version, so its source cannot be fetched (are apt's lists missing or old? apt-get update brings them)"
fi
entry=$(awk -v d="$origin" '{ e = $1; $1 = ""; sub(/^ /, "") } $0 == d { print e; exit }' <<<"$targets")
if [ -z "$entry" ]; then
  fail "apt names no entry of its configuration for $origin, where $binary $binversion comes from"
fi
file=${entry%:*}
n=${entry##*:}

apt_dir=$dest/apt
rm -rf "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
list=$apt_dir/sources.list
: >"$list"
case $file in
  *.sources)
    # deb822: the Nth paragraph that holds a field (comments alone make
    # none), with "Types: deb-src".
    awk -v n="$n" '
      function flush() {
        if (fields && ++count == n)
          printf "%s", text
        text = ""
        fields = 0
      }
      /^[ \t]*$/ { flush(); next }
      {
        if ($0 !~ /^#/)
          fields = 1
        if (tolower($0) ~ /^types:/)
          $0 = "Types: deb-src"
        text = text $0 "\n"
      }
      END { flush() }' "$file" >"$apt_dir/sources.list.d/origin.sources"
    grep -qi '^types: deb-src$' "$apt_dir/sources.list.d/origin.sources" ||
      fail "entry $n of $file, where $binary comes from, cannot be read"
    ;;
  *)
    # One-line format: line N, "deb" turned into "deb-src".
    sed -n "${n}p" "$file" | sed -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/' >"$list"
    grep -q '^deb-src[[:space:]]' "$list" || fail "line $n of $file, where $binary comes from, cannot be read"
    ;;
esac

apt_opts=(
  -o "Dir::Etc::SourceList=$list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  # The downloads go to folders of the build, not to the sandbox user's.
  -o "APT::Sandbox::User=$(id -un)"
)
# apt's first error, for the one line that says why.
apt_error()
{
  grep -m1 -E '^(E|W): ' "$1" | cut -c4- || true
}

echo "Fetching the Debian source of $source $version (from $file, entry $n)" >&2
log=$apt_dir/update.log
if ! apt-get "${apt_opts[@]}" -q update >"$log" 2>&1; then
  fail "the source index of $file entry $n, where $binary comes from, cannot be had: $(apt_error "$log") (whole log: $log)"
fi

work=$dest/unpack
rm -rf "$work"
mkdir -p "$work"
log=$apt_dir/source.log
if ! (cd "$work" && apt-get "${apt_opts[@]}" -q source "$source=$version" >"$log" 2>&1); then
  fail "$source $version, the installed version, cannot be fetched from $file entry $n: $(apt_error "$log") (whole log: $log)"
fi
dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$source-*" | head -n1)
if [ -z "$dir" ]; then
  fail "apt-get source unpacked no folder $source-* (whole log: $log)"
fi
printf '%s\n%s\n' "$version" "$dir" >"$stamp"
echo "$dir"
