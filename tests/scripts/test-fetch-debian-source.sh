#!/usr/bin/env bash
# fuzz/fetch-debian-source.sh against apt configurations made here: a fake
# installed package ("libnubfake-dev" of the source package "nubfake") and
# local repositories, one with its sources and one, listed first, with
# binaries only. Nothing leaves the machine.
#   test-fetch-debian-source.sh FETCH-SCRIPT
set -euo pipefail
fetch=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
. "$(dirname "$0")/../support/ScriptChecks.sh"

# The source package, built as Debian builds one, and its binary package's
# stanza.
src=$tmp/build/nubfake-1.0
mkdir -p "$src/debian/source"
echo '3.0 (native)' >"$src/debian/source/format"
printf 'Source: nubfake\nMaintainer: Nubrik tests <tests@localhost>\n\nPackage: libnubfake-dev\nArchitecture: all\nDescription: fake\n' >"$src/debian/control"
printf 'nubfake (1.0) unstable; urgency=low\n\n  * Made by the test.\n\n -- Nubrik tests <tests@localhost>  Thu, 01 Jan 2026 00:00:00 +0000\n' >"$src/debian/changelog"
echo 'int fake;' >"$src/fake.c"
(cd "$tmp/build" && dpkg-source -q -b nubfake-1.0 >/dev/null 2>&1)

# Flat repositories: "good" has the binary and its source, "binonly" a
# binary of another package and no source index.
repo()
{
  local dir=$tmp/$1 package=$2 version=$3 source=$4
  mkdir -p "$dir"
  printf 'Package: %s\nVersion: %s\nArchitecture: all\nSource: %s\nFilename: ./%s_%s_all.deb\nSize: 1\nSHA256: %s\nDescription: fake\n\n' \
    "$package" "$version" "$source" "$package" "$version" "$(printf x | sha256sum | cut -d' ' -f1)" >"$dir/Packages"
}
repo good libnubfake-dev 1.0 nubfake
cp "$tmp/build"/nubfake_1.0* "$tmp/good/"
(cd "$tmp/good" && dpkg-scansources . /dev/null >Sources 2>/dev/null)
repo binonly libother 2.0 other

# The system: dpkg's status with the package installed, and apt's own
# configuration, whose sources each case writes.
mkdir -p "$tmp/dpkg/info" "$tmp/dpkg/updates" "$tmp/etc/sources.list.d" "$tmp/etc/preferences.d" \
  "$tmp/lists/partial" "$tmp/cache/archives/partial"
printf 'Package: libnubfake-dev\nStatus: install ok installed\nMaintainer: Nubrik tests <tests@localhost>\nArchitecture: all\nSource: nubfake\nVersion: 1.0\nDescription: fake\n' >"$tmp/dpkg/status"
cat >"$tmp/apt.conf" <<EOF
Dir::State::status "$tmp/dpkg/status";
Dir::Etc::SourceList "$tmp/etc/sources.list";
Dir::Etc::SourceParts "$tmp/etc/sources.list.d";
Dir::Etc::PreferencesParts "$tmp/etc/preferences.d";
Dir::Etc::Preferences "$tmp/etc/preferences";
Dir::State::Lists "$tmp/lists";
Dir::Cache "$tmp/cache";
APT::Sandbox::User "$(id -un)";
EOF
export APT_CONFIG=$tmp/apt.conf DPKG_ADMINDIR=$tmp/dpkg

# Sets the system's sources and runs the fetch into a fresh folder; its
# status, output and standard error land in $status, $out, $tmp/err.
run()
{
  rm -rf "$tmp/lists" "$tmp/dest" && mkdir -p "$tmp/lists/partial"
  apt-get -qq update >/dev/null 2>&1 || true
  status=0
  out=$("$fetch" libnubfake-dev "$tmp/dest" 2>"$tmp/err") || status=$?
}
one_line_error()
{
  [ "$status" = 1 ] && [ "$(wc -l <"$tmp/err")" = 1 ] && grep -q "$1" "$tmp/err"
}

# One-line entries: only the one that carries the package is asked, its
# option kept (without it apt refuses the unsigned repository).
printf 'deb [trusted=yes] file:%s ./\ndeb [trusted=yes] file:%s ./\n' "$tmp/binonly" "$tmp/good" >"$tmp/etc/sources.list"
: >"$tmp/etc/sources.list.d/none.list"
run
check "one-line entries: the source is unpacked" '[ "$status" = 0 ] && [ -f "$out/fake.c" ]'
check "one-line entries: only the package's entry, with its options" \
  '[ "$(cat "$tmp/dest/apt/sources.list")" = "deb-src [trusted=yes] file:$tmp/good ./" ]'

# The same in deb822 paragraphs, a paragraph of comments between them.
: >"$tmp/etc/sources.list"
printf 'Types: deb\nURIs: file:%s\nSuites: ./\nTrusted: yes\n\n# nothing but a comment\n\n# the fake package\nTypes: deb\nURIs: file:%s\nSuites: ./\nTrusted: yes\n' \
  "$tmp/binonly" "$tmp/good" >"$tmp/etc/sources.list.d/test.sources"
run
check "deb822 entries: the source is unpacked" '[ "$status" = 0 ] && [ -f "$out/fake.c" ]'
check "deb822 entries: only the package's paragraph, with its options" \
  'grep -qsx "URIs: file:$tmp/good" "$tmp/dest/apt/sources.list.d/origin.sources" &&
   grep -qx "Trusted: yes" "$tmp/dest/apt/sources.list.d/origin.sources" &&
   grep -qx "Types: deb-src" "$tmp/dest/apt/sources.list.d/origin.sources" &&
   ! grep -q binonly "$tmp/dest/apt/sources.list.d/origin.sources"'
check "a second call answers from what the first fetched" \
  'first=$out && rm -rf "$tmp/lists" && second=$("$fetch" libnubfake-dev "$tmp/dest" 2>/dev/null) && [ "$second" = "$first" ]'

# The system's lists gone (as after a clean-up): one line why.
rm -rf "$tmp/lists" "$tmp/dest" && mkdir -p "$tmp/lists/partial"
status=0
"$fetch" libnubfake-dev "$tmp/dest" >/dev/null 2>"$tmp/err" || status=$?
check "no lists: one line why" 'one_line_error "lists libnubfake-dev 1.0, the installed version.*apt-get update"'

# No package source at all: one line why, and no entry of anyone's.
rm -f "$tmp/etc/sources.list.d/test.sources"
run
check "no package source: one line why" 'one_line_error "lists no package source"'
check "no package source: nothing written to ask" '! grep -rqs "deb-src" "$tmp/dest/apt"'

# Only the repository without the package: one line why.
printf 'deb [trusted=yes] file:%s ./\n' "$tmp/binonly" >"$tmp/etc/sources.list"
run
check "the installed version listed nowhere: one line why" 'one_line_error "lists libnubfake-dev 1.0, the installed version"'

check_summary
