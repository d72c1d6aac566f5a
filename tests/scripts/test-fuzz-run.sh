#!/usr/bin/env bash
# scripts/fuzz-run.sh with a stand-in for the fuzz target: the target's
# arguments and status pass through, and where /dev/shm is a memory-backed
# folder the target's TMPDIR is a private folder there, gone after the run.
#   test-fuzz-run.sh FUZZ-RUN-SCRIPT
set -euo pipefail
run=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/../support/ScriptChecks.sh"

# The stand-in writes a file into its TMPDIR, as the preset-file target does,
# and tells its TMPDIR and arguments; it fails when told to.
cat >"$tmp/target" <<'EOF'
#!/usr/bin/env bash
echo input >"${TMPDIR:-/tmp}/input.nvx.$$"
echo "${TMPDIR:-}" >"$(dirname "$0")/tmpdir"
echo "$*" >"$(dirname "$0")/args"
rm -f "${TMPDIR:-/tmp}/input.nvx.$$"
exit "${TARGET_STATUS:-0}"
EOF
chmod +x "$tmp/target"

"$run" --fresh "$tmp/target" "$tmp/corpus" "$tmp/work" -runs=5
check "the options, then the work folder and the corpus" '[ "$(cat "$tmp/args")" = "-runs=5 $tmp/work $tmp/corpus" ]'
used=$(cat "$tmp/tmpdir")
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -f -c %T /dev/shm)" = tmpfs ]; then
  check "TMPDIR is a private folder under /dev/shm" 'case $used in /dev/shm/?*) true ;; *) false ;; esac'
  check "that folder is gone after the run" '[ ! -e "$used" ]'
else
  echo "skipped: /dev/shm is no writable memory-backed folder here"
fi
status=0
TARGET_STATUS=3 "$run" "$tmp/target" "$tmp/corpus" "$tmp/work" || status=$?
check "the target's status is the run's" '[ "$status" = 3 ]'

check_summary
