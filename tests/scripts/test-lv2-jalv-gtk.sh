#!/usr/bin/env bash
# The LV2 editor in a real host: jalv.gtk3 on an X server of the test's own
# (Xvfb) and a JACK server of its own (dummy back end). Once the plug-in's
# window is mapped inside jalv's, a screenshot of jalv's window must hold
# the picture nubrik-host draws of the editor with the same (default)
# settings: the top bar and the band labels, pixel for pixel, where the
# plug-in's window sits. Every process the test starts is stopped and
# reaped before it ends.
#   test-lv2-jalv-gtk.sh LV2_PATH URI PLUGIN_SO NUBRIK_HOST
# PLUGIN_SO (the bundle's shared object) tells whether the plug-in was built
# with a sanitizer: AddressSanitizer's runtime jalv then has to load first.
set -euo pipefail
lv2_path=$(realpath "$1")
uri=$2
plugin_so=$3
host_exe=$4
. "$(dirname "$0")/../support/ScriptChecks.sh"

need()
{
  if ! command -v "$1" >/dev/null; then
    echo "skipped: $1 is not installed (scripts/setup-deps.sh installs the $2 package)"
    exit 77
  fi
}
need Xvfb xvfb
need jackd jackd2
need jack_wait jackd2
need jalv.gtk3 jalv
need xwininfo x11-utils
need xwd x11-apps
need xwdtopnm netpbm
need pngtopnm netpbm
need python3 python3
need timeout coreutils

if ldd "$plugin_so" | grep -q 'libtsan\.so'; then
  echo "skipped: a ThreadSanitizer build of the plug-in does not run inside jalv, which is not built with it"
  exit 77
fi
# jalv under AddressSanitizer's runtime when the plug-in needs it; leak
# reports left to the lilv suites, since jalv's own exit is not ours to judge.
jalv_env=()
if asan_rt=$(ldd "$plugin_so" | awk '$1 ~ /^libasan\.so/ { print $3; exit }') && [ -n "$asan_rt" ]; then
  jalv_env=(env LD_PRELOAD="$asan_rt" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}")
  echo "the plug-in is built with AddressSanitizer: jalv runs with $asan_rt preloaded"
  # Debian's jalv.gtk3 can hang in GTK's start-up (gettext's lock) with that
  # runtime preloaded, before any plug-in is loaded: nothing of ours to test.
  probe=0
  timeout 10 "${jalv_env[@]}" jalv.gtk3 --help >/dev/null 2>&1 </dev/null || probe=$?
  if [ "$probe" = 124 ]; then
    echo "skipped: jalv.gtk3 does not get through GTK's start-up (jalv.gtk3 --help) with $asan_rt preloaded"
    exit 77
  fi
fi

. "$(dirname "$0")/../support/ProcessGroup.sh"

# A home, configuration, data, cache and runtime folders of the test's own:
# GTK reads no user settings, the plug-in finds no user preset, and nothing
# meets another server or session.
mkdir -p "$tmp/home" "$tmp/data" "$tmp/config" "$tmp/cache" "$tmp/run"
chmod 700 "$tmp/run"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache
export XDG_RUNTIME_DIR=$tmp/run
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 GTK_THEME=Adwaita GSETTINGS_BACKEND=memory
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER GTK_MODULES
export JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1
export LV2_PATH=$lv2_path
# Each long-lived process runs under timeout, which ends it even if this
# script is killed before its trap runs.
life=60
deadline=$((SECONDS + 35))

# The editor as nubrik-host pictures it, made while the servers start.
timeout 30 "$host_exe" editor "$tmp/host.png" --ticks 1 >"$tmp/host.log" 2>&1 &
host_pid=$!
pids+=("$host_pid")

# Xvfb picks a free display and writes its number once it listens; local
# socket only.
: >"$tmp/display"
timeout -k 5 "$life" Xvfb -displayfd 4 -nolisten tcp -screen 0 1600x1000x24 -noreset \
  4>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
until grep -q '^[0-9][0-9]*$' "$tmp/display"; do
  if [ "$SECONDS" -ge $((deadline - 20)) ] || ! kill -0 "${pids[-1]}" 2>/dev/null; then
    echo "FAILED: Xvfb did not come up:"
    cat "$tmp/xvfb.log"
    exit 1
  fi
  sleep 0.05
done
export DISPLAY=:$(cat "$tmp/display")
echo "Xvfb on $DISPLAY"

# jackd: non-realtime, and a long client timeout, so that a loaded machine
# (ctest -j, a sanitizer build) never drops jalv from the graph.
timeout -k 5 "$life" jackd --no-realtime -t 10000 -d dummy -r 48000 -p 256 >"$tmp/jackd.log" 2>&1 &
pids+=($!)
if ! timeout 15 jack_wait -w -t 10 >/dev/null 2>&1; then
  echo "FAILED: the JACK server did not come up within 10 s:"
  cat "$tmp/jackd.log"
  exit 1
fi

timeout -k 5 "$life" "${jalv_env[@]}" jalv.gtk3 -n nubrik "$uri" >"$tmp/jalv.out" 2>"$tmp/jalv.err" </dev/null &
jalv_pid=$!
pids+=("$jalv_pid")

fail()
{
  echo "FAILED: $*"
  echo "--- jalv's output:"; tail -n 20 "$tmp/jalv.out" || true
  echo "--- jalv's errors:"; tail -n 40 "$tmp/jalv.err" || true
  exit 1
}

if ! wait "$host_pid"; then
  echo "--- nubrik-host:"; cat "$tmp/host.log"
  fail "nubrik-host did not picture the editor"
fi
pngtopnm "$tmp/host.png" >"$tmp/host.ppm"
read -r ed_w ed_h < <(sed -n 2p "$tmp/host.ppm")
echo "nubrik-host's editor: ${ed_w}x$ed_h"

# jalv's top-level window (class jalv.gtk3) and, inside it, the plug-in's:
# the innermost descendant of the editor's size. Prints "TOP EDITOR" once both exist.
find_windows()
{
  xwininfo -root -tree 2>/dev/null | python3 -c '
import re, sys
w, h = sys.argv[1], sys.argv[2]
line = re.compile(r"^(\s*)(0x[0-9a-f]+) (.*?)\s+(\d+)x(\d+)[+-]")
top, editor = None, None
for text in sys.stdin:
    m = line.match(text)
    if not m:
        continue
    depth = len(m.group(1))
    if depth == 5:  # a child of the root
        if editor:
            break
        top = m.group(2) if "(\"jalv.gtk3\" " in m.group(3) else None
    elif top and m.group(4) == w and m.group(5) == h:
        editor = m.group(2)  # GTK wraps it in windows of its size: the innermost
if editor:
    print(top, editor)
' "$ed_w" "$ed_h"
}
top=""
while :; do
  kill -0 "$jalv_pid" 2>/dev/null || fail "jalv ended early"
  read -r top editor < <(find_windows) || true
  if [ -n "$top" ] && xwininfo -id "$editor" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    break
  fi
  [ "$SECONDS" -lt "$deadline" ] || fail "no mapped window of the editor's size (${ed_w}x$ed_h) in jalv's window"
  sleep 0.2
done
check "the plug-in's window ($editor, ${ed_w}x$ed_h) is mapped inside jalv's ($top)" true

# Where the plug-in's window sits in jalv's.
origin()
{
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

# Searches the screenshot for the editor's top bar (the product name, the
# preset bar, the global controls), then compares the static areas at the
# offset found: the top bar and the band labels' column. Prints the
# offsets found and the differing pixels of each area; exits 0 on an exact
# match at a single offset.
compare()
{
  python3 - "$1" "$tmp/host.ppm" "$want_x" "$want_y" <<'EOF'
import sys

def ppm(path):
    data = open(path, "rb").read()
    fields, i = [], 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    i += 1
    w, h, maxval = int(fields[1]), int(fields[2]), int(fields[3])
    pixels = data[i:]
    if maxval > 255:  # xwdtopnm's 16-bit samples: each 8-bit value twice
        pixels = pixels[0::2]
    return w, h, pixels[:w * h * 3]

sw, sh, shot = ppm(sys.argv[1])
ew, eh, ref = ppm(sys.argv[2])
want = (int(sys.argv[3]), int(sys.argv[4]))

def row(img, w, x, y, n):
    return img[(y * w + x) * 3:(y * w + x + n) * 3]

# The anchor: the top bar, rows 0 to 47 of the editor's full width.
anchor_h = 48
found = []
first = row(ref, ew, 0, 0, ew)
for y in range(0, sh - eh + 1):
    at = 0
    line = row(shot, sw, 0, y, sw)
    while True:
        k = line.find(first, at)
        if k < 0:
            break
        at = k + 1
        if k % 3:
            continue
        x = k // 3
        if x + ew <= sw and all(row(shot, sw, x, y + r, ew) == row(ref, ew, 0, r, ew) for r in range(1, anchor_h)):
            found.append((x, y))
print("found at", found)
# Without a single match, the differences where the picture should be.
x0, y0 = found[0] if len(found) == 1 else want
bad = 0 if len(found) == 1 else 1
# The static areas: the top bar, and the band labels' column down to the
# editor's bottom edge.
areas = {"top bar": (0, 0, ew, 52), "band labels": (0, 440, 66, eh - 440)}
for name, (ax, ay, aw, ah) in areas.items():
    diff = 0
    for r in range(ah):
        if y0 + ay + r >= sh or x0 + ax + aw > sw:
            diff += aw
            continue
        a = row(shot, sw, x0 + ax, y0 + ay + r, aw)
        b = row(ref, ew, ax, ay + r, aw)
        if a != b:
            diff += sum(1 for c in range(aw) if a[c * 3:c * 3 + 3] != b[c * 3:c * 3 + 3])
    print("%s (%dx%d at %d,%d): %d pixels differ" % (name, aw, ah, ax, ay, diff))
    bad += diff
if (x0, y0) != want:
    print("the picture is at %s, the plug-in's window at %s" % ((x0, y0), want))
    bad += 1
sys.exit(1 if bad else 0)
EOF
}

# The first frames may still be on their way: screenshots until one holds
# the editor's picture, or the time is up.
matched=0
while :; do
  kill -0 "$jalv_pid" 2>/dev/null || fail "jalv ended early"
  # GTK may still be laying jalv's window out: the place is read each time.
  read -r top_x top_y < <(origin "$top")
  read -r ed_x ed_y < <(origin "$editor")
  want_x=$((ed_x - top_x)) want_y=$((ed_y - top_y))
  if timeout 10 xwd -silent -id "$top" >"$tmp/shot.xwd" 2>"$tmp/xwd.err" &&
    xwdtopnm "$tmp/shot.xwd" >"$tmp/shot.ppm" 2>/dev/null &&
    compare "$tmp/shot.ppm" >"$tmp/compare.out" 2>&1; then
    matched=1
    break
  fi
  [ "$SECONDS" -lt "$deadline" ] || break
  sleep 0.3
done
echo "the plug-in's window is at ($want_x, $want_y) in jalv's"
cat "$tmp/compare.out" 2>/dev/null || cat "$tmp/xwd.err"
check "jalv's window holds nubrik-host's editor picture (top bar and band labels, exact) where the plug-in's window is" \
  '[ "$matched" = 1 ]'
if [ "$matched" != 1 ] && [ -n "${NUBRIK_KEEP_SHOTS:-}" ]; then
  cp "$tmp/shot.ppm" "$tmp/host.png" "$NUBRIK_KEEP_SHOTS"/ 2>/dev/null || true
fi

# jalv.gtk3 quits on SIGTERM through its own handler: it closes the UI and
# frees the plug-in.
kill -TERM "$jalv_pid"
exit_status "$jalv_pid" jalv_status
check "jalv closes the editor and ends cleanly on SIGTERM" '[ "$jalv_status" = 0 ]'
[ "$jalv_status" = 0 ] || { echo "--- jalv's errors:"; tail -n 40 "$tmp/jalv.err"; }

check_summary
