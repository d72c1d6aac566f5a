# Checks for the shell tests of scripts, sourced: check NAME CONDITION
# evaluates the condition and tells "ok: NAME" or "FAILED: NAME";
# check_summary ends the test with the counts and fails when any check did.
passes=0
failures=0

check()
{
  if eval "$2"; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    echo "FAILED: $1"
    failures=$((failures + 1))
  fi
}

check_summary()
{
  echo "$passes passed, $failures failed"
  [ "$failures" = 0 ]
}
