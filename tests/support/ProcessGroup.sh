# Sourced by the test scripts that start servers and clients: a temporary
# folder ($tmp), the processes started (pids, stopped in reverse order on
# exit: SIGTERM, up to 5 s, then SIGKILL, and reaped), and a private JACK
# server name ($server) whose leftovers in /dev/shm go too. A script may
# define before_cleanup, which runs first.
tmp=$(mktemp -d)
pids=()
server="nubrik-test-$$-$RANDOM"

stop()
{
  local pid=$1 i
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 50; ++i)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "note: process $pid did not end on SIGTERM within 5 s; killed"
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  wait "$pid" 2>/dev/null || true
}

# How a process that was asked to end ends, within 10 s: its exit status,
# or "timeout" while it still runs, in the variable named second (set here,
# not in a subshell, which could not reap it).
exit_status()
{
  local pid=$1 i code=0
  for ((i = 0; i < 100; ++i)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    printf -v "$2" '%s' timeout
    return
  fi
  wait "$pid" || code=$?
  printf -v "$2" '%s' "$code"
}

cleanup()
{
  if declare -F before_cleanup >/dev/null; then
    before_cleanup
  fi
  local k
  for ((k = ${#pids[@]} - 1; k >= 0; --k)); do
    stop "${pids[k]}"
  done
  # What a server or client killed outright leaves in JACK's folder.
  rm -f /dev/shm/jack_sem.*_"$server"_* /dev/shm/jack_"$server"_* 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND"' ERR
