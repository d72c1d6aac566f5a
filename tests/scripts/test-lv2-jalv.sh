#!/usr/bin/env bash
# The LV2 plug-in in a real host: jalv on a JACK server of the test's own
# (dummy back end, a private server name), fed by JACK's example client (a
# sine of amplitude 0.2 at 240 Hz left and 720 Hz right). Parameters are set
# through jalv's console, the latency and meter ports read back through it
# ("monitors"), and the plug-in's output recorded by jack_rec. Every process
# the test starts is stopped and reaped before it ends. Then one of the
# bundle's presets is loaded from the console while the tone runs: the
# plug-in then plays what jalv shows, as nubrik-host plays the preset. Last,
# with band 3 soloed from the console, a user preset that solos band 2 and
# carries the plug-in's state (document and port record, as a host saves
# them) is loaded: jalv shows solo 2, and band 2 alone plays, as nubrik-host
# plays that state.
#   test-lv2-jalv.sh LV2_PATH URI PLUGIN_SO HOST_EXE
# PLUGIN_SO (the bundle's shared object) tells whether the plug-in was built
# with a sanitizer: AddressSanitizer's runtime jalv then has to load first.
set -euo pipefail
lv2_path=$(realpath "$1")
uri=$2
plugin_so=$3
host_exe=$4
. "$(dirname "$0")/../support/ScriptChecks.sh"

for tool in jackd jack_wait jack_lsp jack_connect jack_simple_client jack_rec jalv python3 timeout stdbuf; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/setup-deps.sh installs jackd2 and jalv)"
    exit 77
  fi
done

# jalv's console input is closed first, so that it can end by itself.
before_cleanup() { exec 3>&- || true; }
. "$(dirname "$0")/../support/ProcessGroup.sh"

# A home, data and runtime folders of the test's own: the plug-in finds no
# user preset, and nothing meets another server or session.
mkdir -p "$tmp/home" "$tmp/data" "$tmp/run"
chmod 700 "$tmp/run"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/run
export JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1
# The bundle, and a bundle of the test's own for the user preset.
export LV2_PATH=$lv2_path:$tmp/lv2

# The whole test ends within about two minutes, whatever hangs: a loaded
# machine with a sanitizer build took 47 s before the user preset's step,
# which with its renders about doubles the time.
deadline=$((SECONDS + 130))
# Each long-lived process runs under timeout, which ends it even if this
# script is killed before its trap runs; long enough for the whole deadline.
life=135
fail_setup()
{
  echo "FAILED: $*"
  exit 1
}

# The tone as jack_simple_client plays it (3 s), and nubrik-host's renders of
# it: "Presence"; "Presence" with band 2 soloed, whose state the user preset
# carries; and "Presence" with band 3 soloed, which is what plays before that
# preset loads (band 3 is off there).
python3 - "$tmp/tone.wav" <<'EOF'
import array, math, sys, wave
a = array.array("h")
for i in range(3 * 48000):
    for hz in (240.0, 720.0):
        a.append(int(round(0.2 * 32767 * math.sin(2 * math.pi * hz * i / 48000))))
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(48000)
    w.writeframes(a.tobytes())
EOF
render()
{
  local wav=$1
  shift
  timeout "$((deadline - SECONDS > 1 ? deadline - SECONDS : 1))" \
    "$host_exe" process "$tmp/tone.wav" "$wav" --quiet "$@" >"$tmp/host.log" 2>&1 ||
    fail_setup "nubrik-host did not render with $*: $(cat "$tmp/host.log")"
}
render "$tmp/reference.wav" --preset Presence
render "$tmp/solo-2.wav" --preset Presence --set "Solo 2=On" --save-state "$tmp/solo-2.xml"
render "$tmp/solo-3.wav" --preset Presence --set "Solo 3=On"

# The user preset, as a host saves one: every control input's value (those
# of the bundle's "presence" preset, with solo 2) and the plug-in's state,
# the document beside the record of the same port values, one "symbol
# value" line per control input in the order of the bundle's ports.
solo_preset=urn:nubrik.test:preset:solo_2
awk -v p="<$uri:preset:presence>" '
  FNR == 1 { file++ }
  file == 1 && /^</ { inside = ($1 == p) }
  file == 1 && inside && match($0, /lv2:symbol "[^"]*" ; pset:value [^ ]+/) {
    split(substr($0, RSTART, RLENGTH), f, " ")
    gsub(/"/, "", f[2])
    value[f[2]] = f[5]; ++presets
  }
  file == 2 && /^ *a lv2:/ { control = /lv2:InputPort/ && /lv2:ControlPort/ }
  file == 2 && control && $1 == "lv2:index" { index_ = $2 + 0 }
  file == 2 && control && $1 == "lv2:symbol" {
    sym = $2; gsub(/"/, "", sym)
    if (!(sym in value)) { print "no value for " sym > "/dev/stderr"; bad = 1 }
    print index_, sym, (sym == "solo" ? 2 : value[sym]); ++ports
  }
  END { if (bad || ports == 0 || ports != presets) { print ports " control inputs, " presets " preset values" > "/dev/stderr"; exit 1 } }' \
  "$lv2_path"/*/presets.ttl "$lv2_path"/*/Nubrik.ttl 2>"$tmp/ports.err" | sort -n | cut -d ' ' -f 2- >"$tmp/solo-2.ports" ||
  fail_setup "the bundle's ports and presence preset did not read: $(cat "$tmp/ports.err")"
mkdir -p "$tmp/lv2/user.lv2"
python3 - "$uri" "$solo_preset" "$tmp/solo-2.xml" "$tmp/solo-2.ports" "$tmp/lv2/user.lv2" <<'EOF'
import sys
uri, preset, document, ports, bundle = sys.argv[1:]
with open(document, encoding="utf-8") as f:
    document = f.read()
with open(ports) as f:
    ports = [line.split() for line in f.read().splitlines()]
record = "".join("%s %s\n" % (sym, value) for sym, value in ports)
# A long string keeps the line breaks; a backslash or a quote in it could
# end it or change the text, so both are escaped. A plain literal, with no
# datatype, is what lilv hands to the plug-in as atom:String.
def text(value):
    return '"""' + value.replace("\\", "\\\\").replace('"', '\\"') + '"""'
prefixes = """@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .

"""
with open(bundle + "/manifest.ttl", "w") as f:
    f.write(prefixes + "<%s>\n  a pset:Preset ;\n  lv2:appliesTo <%s> ;\n  rdfs:seeAlso <solo_2.ttl> .\n"
            % (preset, uri))
with open(bundle + "/solo_2.ttl", "w", encoding="utf-8") as f:
    f.write(prefixes + "<%s>\n  a pset:Preset ;\n  lv2:appliesTo <%s> ;\n" % (preset, uri))
    f.write('  rdfs:label "Presence, band 2 soloed" ;\n  lv2:port ')
    f.write(" ,\n    ".join('[ lv2:symbol "%s" ; pset:value %s ]' % (sym, value) for sym, value in ports))
    f.write(" ;\n  state:state [\n    <%s#state> %s ;\n    <%s#ports> %s\n  ] .\n"
            % (uri, text(document), uri, text(record)))
EOF

# jackd: non-realtime, and a long client timeout, so that a loaded machine
# (ctest -j, a sanitizer build) never drops jalv from the graph.
timeout -k 5 "$life" jackd --no-realtime -t 10000 -d dummy -r 48000 -p 256 >"$tmp/jackd.log" 2>&1 &
pids+=($!)
if ! timeout 15 jack_wait -w -t 10 >/dev/null 2>&1; then
  echo "FAILED: the JACK server did not come up within 10 s:"
  cat "$tmp/jackd.log"
  exit 1
fi

timeout -k 5 "$life" jack_simple_client tone >"$tmp/tone.log" 2>&1 &
pids+=($!)

# jalv under AddressSanitizer's runtime when the plug-in needs it; leak
# reports left to the lilv suites, since jalv's own exit is not ours to judge.
jalv_env=()
if ldd "$plugin_so" | grep -q 'libtsan\.so'; then
  echo "skipped: a ThreadSanitizer build of the plug-in does not run inside jalv, which is not built with it"
  exit 77
fi
if asan_rt=$(ldd "$plugin_so" | awk '$1 ~ /^libasan\.so/ { print $3; exit }') && [ -n "$asan_rt" ]; then
  jalv_env=(env LD_PRELOAD="$asan_rt" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}")
  echo "the plug-in is built with AddressSanitizer: jalv runs with $asan_rt preloaded"
fi

# jalv's console reads commands from a FIFO that this script holds open
# (read and write, so that opening it never blocks and writing to it never
# fails); closing the script's end is jalv's end of input, and it exits.
# jalv's console does not flush its answers: stdbuf makes its output
# line-buffered.
# Band 2 is set up for the 240 Hz sine but stays off until the test turns
# it on.
mkfifo "$tmp/console"
exec 3<>"$tmp/console"
out=$tmp/jalv.out
timeout -k 5 "$life" "${jalv_env[@]}" stdbuf -oL jalv -x -n nubrik \
  -c freq_2=240 -c threshold_2=-40 -c ratio_2=4 -c range_2=-6 "$uri" \
  <"$tmp/console" >"$out" 2>"$tmp/jalv.err" 3>&- &
jalv_pid=$!
pids+=("$jalv_pid")

fail()
{
  echo "FAILED: $*"
  echo "--- jalv's output:"; tail -n 20 "$out" || true
  echo "--- jalv's errors:"; cat "$tmp/jalv.err" || true
  exit 1
}
jalv_alive()
{
  kill -0 "$jalv_pid" 2>/dev/null || fail "jalv ended early"
}
# Waits, while jalv lives and within the deadline, until the command holds;
# fails with the message otherwise.
wait_for()
{
  local message=$1
  shift
  until "$@"; do
    jalv_alive
    [ "$SECONDS" -lt "$deadline" ] || fail "$message"
    sleep 0.05
  done
}

while :; do
  jalv_alive
  ports=$(timeout 10 jack_lsp 2>/dev/null || true)
  grep -qx 'nubrik:in_l' <<<"$ports" && grep -qx 'tone:output2' <<<"$ports" && break
  [ "$SECONDS" -lt "$deadline" ] || fail "jalv's or the tone's ports did not appear"
  sleep 0.1
done
timeout 10 jack_connect tone:output1 nubrik:in_l
timeout 10 jack_connect tone:output2 nubrik:in_r

# The output ports as jalv last printed them: "monitors" prints
# "symbol = value" for each, latency first and gr_6 last.
declare -A port=()
blocks()
{
  grep -c '^\(> \)*gr_6 = ' "$out" || true
}
read_monitors()
{
  local before sym value
  before=$(blocks)
  echo monitors >&3
  while [ "$(blocks)" -le "$before" ]; do
    jalv_alive
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
  port=()
  while read -r sym value; do
    port[$sym]=$value
  done < <(awk '{ sub(/^(> )+/, "") }
                $2 == "=" { if ($1 == "latency") n = 0; s[n] = $1; v[n++] = $3 }
                END { for (i = 0; i < n; ++i) print s[i], v[i] }' "$out")
}
# True when the awk condition holds on the ports read last (one variable per
# symbol).
holds()
{
  local vars=() sym
  for sym in "${!port[@]}"; do
    vars+=(-v "$sym=${port[$sym]}")
  done
  awk "${vars[@]}" "BEGIN { exit !($1) }"
}
# Reads the ports until the condition holds, for at most 8 s; tells the
# values last read when it never does.
await()
{
  local limit=$((SECONDS + 8))
  while :; do
    read_monitors || break
    holds "$1" && return 0
    [ "$SECONDS" -lt "$limit" ] || break
    sleep 0.2
  done
  local sym shown=""
  for sym in latency meter_in meter_out gr_1 gr_2; do
    shown+=" $sym=${port[$sym]:-?}"
  done
  echo "  wanted: $1; last read:$shown"
  return 1
}
# A console command, once jalv has echoed it ("symbol = value").
console()
{
  local sym=$1 value=$2 limit=$((SECONDS + 5)) echoed
  echo "set $sym $value" >&3
  while :; do
    echoed=$(sed -n "s/^\(> \)*$sym = //p" "$out" | tail -n 1)
    [ -n "$echoed" ] && awk -v a="$echoed" -v b="$value" 'BEGIN { exit !(a == b) }' && return 0
    jalv_alive
    if [ "$SECONDS" -ge "$limit" ] || [ "$SECONDS" -ge "$deadline" ]; then
      fail "jalv did not take \"set $sym $value\""
    fi
    sleep 0.05
  done
}
# Peak (dB), zero crossings per second and RMS (dB) of each channel of a
# recording (16-bit PCM, or 32-bit float as nubrik-host writes), past its
# first SKIP seconds.
analyse()
{
  python3 - "$1" "${2:-0}" <<'EOF'
import array, math, struct, sys
with open(sys.argv[1], "rb") as f:
    data = f.read()
# The chunks after the RIFF header: "fmt " and "data" are all this needs.
chunks, at = {}, 12
while at + 8 <= len(data):
    size = struct.unpack_from("<I", data, at + 4)[0]
    chunks[data[at:at + 4]] = data[at + 8:at + 8 + size]
    at += 8 + size + (size & 1)
fmt, channels, rate = struct.unpack_from("<HHI", chunks[b"fmt "])
bits = struct.unpack_from("<H", chunks[b"fmt "], 14)[0]
if fmt == 3 or (fmt == 0xFFFE and bits == 32):
    a, scale = array.array("f", chunks[b"data"]), 1.0
else:
    assert bits == 16, "16-bit or float recording expected"
    a, scale = array.array("h", chunks[b"data"]), 32768.0
for c in range(channels):
    x = a[c::channels][int(float(sys.argv[2]) * rate):]
    peak = max(abs(s) for s in x) / scale
    crossings = sum(1 for i in range(1, len(x)) if (x[i - 1] < 0) != (x[i] < 0))
    rms = math.sqrt(sum(float(s) * s for s in x) / len(x)) / scale
    print("%.3f %.1f %.3f" % (20 * math.log10(max(peak, 1e-9)), crossings * rate / len(x),
                              20 * math.log10(max(rms, 1e-9))))
EOF
}

# The sine's peak, -13.98 dB, at the input meter: audio flows through jalv.
check "the input meter reads the sine's peak (-13.98 dB)" 'await "meter_in > -14.5 && meter_in < -13.5"'
# A second of audio with every band off: the output is the input.
sleep 1
check "all bands off: the output meter reads the input's level" \
  'await "meter_out - meter_in > -0.3 && meter_out - meter_in < 0.3"'
check "no gain reduction while the bands are off" 'await "gr_1 == 0 && gr_2 == 0"'
check "the latency port reads 0 with OS Mode Off" 'await "latency == 0"'

console output_gain -12
check "Output Gain -12 dB: the output meter falls 12 dB below the input's" \
  'await "meter_in - meter_out > 11.7 && meter_in - meter_out < 12.3"'
# What leaves jalv, independently of the plug-in's meters: the sine 12 dB
# down, left and right in their places.
timeout 10 jack_rec -f "$tmp/out.wav" -d 1 -b 16 nubrik:out_l nubrik:out_r >"$tmp/rec.log" 2>&1 ||
  fail "jack_rec did not record the output: $(cat "$tmp/rec.log")"
read -r peak_l rate_l _ peak_r rate_r _ < <(analyse "$tmp/out.wav" | paste -sd ' ')
echo "recorded: left peak $peak_l dB, $rate_l crossings/s; right peak $peak_r dB, $rate_r crossings/s"
check "the recorded output is the sine 12 dB down on both channels (-25.98 dB)" \
  'awk -v l="$peak_l" -v r="$peak_r" "BEGIN { exit !(l > -26.5 && l < -25.5 && r > -26.5 && r < -25.5) }"'
check "the left output carries the left input (240 Hz) and the right the right (720 Hz)" \
  'awk -v l="$rate_l" -v r="$rate_r" "BEGIN { exit !(l > 456 && l < 504 && r > 1368 && r < 1512) }"'

# Band 2, dynamic on the 240 Hz sine far above its -40 dB threshold, reduces
# by as much as its range allows.
console active_2 2
check "a dynamic band on the sine: its meter shows its full range (-6 dB)" \
  'await "gr_2 > -6.5 && gr_2 < -5.5 && gr_1 == 0"'

# OS Mode, which the plug-in applies on jalv's worker thread: the latency
# port follows each setting.
console os_mode 2
check "OS Mode 4x: the latency port reads 3093" 'await "latency == 3093"'
console os_mode 1
check "OS Mode 2x: the latency port reads 3070" 'await "latency == 3070"'
console os_mode 0
check "OS Mode Off: the latency port reads 0 again" 'await "latency == 0"'
check "the sine still reaches the input meter after the changes" 'await "meter_in > -14.5 && meter_in < -13.5"'

# A preset of the bundle's, loaded while the tone runs: jalv pauses its
# audio for the restore (the plug-in does not claim a thread-safe one) and
# writes the preset's port values. jalv 1.6 reads the presets only once asked
# to list them.
preset=presence
preset_value()
{
  awk -v p="<$uri:preset:$1>" -v sym="\"$2\"" '
    $1 == p { inside = 1 }
    inside && index($0, "lv2:symbol " sym " ") { sub(/.*pset:value /, ""); sub(/ .*/, ""); print; exit }' \
    "$lv2_path"/*/presets.ttl
}
echo presets >&3
wait_for "jalv listed no preset $preset" grep -q "preset:$preset" "$out"
lines_before=$(wc -l <"$out")
echo "preset $uri:preset:$preset" >&3
# A control's value as jalv printed it since the preset command.
shown()
{
  tail -n +"$((lines_before + 1))" "$out" | sed -n "s/^\(> \)*$1 = //p" | tail -n 1
}
shows()
{
  local sym
  for sym; do
    [ -n "$(shown "$sym")" ] || return 1
  done
}
wait_for "jalv did not show the preset's values" shows output_gain freq_2
for sym in freq_2 active_2 threshold_2 output_gain os_mode; do
  shown_value=$(shown "$sym")
  preset_has=$(preset_value "$preset" "$sym")
  check "after the preset, jalv shows its $sym ($preset_has)" \
    'awk -v a="$shown_value" -v b="$preset_has" "BEGIN { exit !(a != \"\" && b != \"\" && a + 0 == b + 0) }"'
done
# What the plug-in plays then, against nubrik-host's render of the preset
# from the same tone, past the dynamic band's attack in both. The RMS, not
# the peak: on a loaded machine JACK may skip a cycle, and the jump that
# leaves in a recording is a peak of its own.
read -r _ _ ref_l _ _ ref_r < <(analyse "$tmp/reference.wav" 1.5 | paste -sd ' ')
sleep 1.5
timeout 10 jack_rec -f "$tmp/preset.wav" -d 1 -b 16 nubrik:out_l nubrik:out_r >"$tmp/rec.log" 2>&1 ||
  fail "jack_rec did not record the output: $(cat "$tmp/rec.log")"
read -r _ _ rms_l _ _ rms_r < <(analyse "$tmp/preset.wav" | paste -sd ' ')
echo "after the preset: left RMS $rms_l dB, right $rms_r dB; nubrik-host: left $ref_l dB, right $ref_r dB"
check "after the preset, the output's RMS is nubrik-host's with the preset (within 0.2 dB)" \
  'awk -v l="$rms_l" -v r="$rms_r" -v L="$ref_l" -v R="$ref_r" \
     "BEGIN { d = l - L; e = r - R; exit !(d > -0.2 && d < 0.2 && e > -0.2 && e < 0.2) }"'

# The user preset, loaded over another band's solo while the tone runs: the
# plug-in restores the preset's document and takes its record, so that the
# solo port's 2 is what plays, not band 3's solo from before.
console solo 3
# Band 3 is off in "Presence": soloed, no band runs and the output is the
# input (with no solo, band 2 takes 0.04 dB off the peak).
check "band 3 soloed: the output meter reads the input's" \
  'await "meter_out - meter_in > -0.01 && meter_out - meter_in < 0.01"'
# jalv lists the user preset with the bundle's.
wait_for "jalv listed no preset $solo_preset" grep -qF "$solo_preset" "$out"
errors_before=$(wc -l <"$tmp/jalv.err")
lines_before=$(wc -l <"$out")
echo "preset $solo_preset" >&3
# jalv prints every control after a preset, in the order of the ports.
last_port=$(tail -n 1 "$tmp/solo-2.ports" | cut -d ' ' -f 1)
wait_for "jalv did not show the user preset's values" shows solo "$last_port"
for sym in solo freq_2 threshold_2 active_5 os_mode; do
  shown_value=$(shown "$sym")
  preset_has=$(awk -v sym="$sym" '$1 == sym { print $2 }' "$tmp/solo-2.ports")
  check "after the user preset, jalv shows its $sym ($preset_has)" \
    'awk -v a="$shown_value" -v b="$preset_has" "BEGIN { exit !(a != \"\" && b != \"\" && a + 0 == b + 0) }"'
done
# Band 2 alone takes about 0.5 dB off the 240 Hz sine, the louder channel.
check "band 2 soloed: the output meter reads about 0.5 dB below the input's" \
  'await "meter_in - meter_out > 0.35 && meter_in - meter_out < 0.7"'
# A property of the wrong type, or a document or record that does not read,
# is refused with a line in jalv's log.
restore_errors=$(tail -n +"$((errors_before + 1))" "$tmp/jalv.err" | grep -i 'nubrik\|state' || true)
check "the plug-in took the user preset's state without a complaint" '[ -z "$restore_errors" ]'
[ -z "$restore_errors" ] || echo "$restore_errors"
# Band 2 soloed takes the 720 Hz right channel far down, which neither
# "Presence" nor band 3 soloed does: a match below means band 2 alone plays.
read -r _ _ _ _ _ pres_r < <(analyse "$tmp/reference.wav" 1.5 | paste -sd ' ')
read -r _ _ solo_l _ _ solo_r < <(analyse "$tmp/solo-2.wav" 1.5 | paste -sd ' ')
read -r _ _ _ _ _ solo3_r < <(analyse "$tmp/solo-3.wav" 1.5 | paste -sd ' ')
sleep 1.5
timeout 10 jack_rec -f "$tmp/solo.wav" -d 1 -b 16 nubrik:out_l nubrik:out_r >"$tmp/rec.log" 2>&1 ||
  fail "jack_rec did not record the output: $(cat "$tmp/rec.log")"
read -r _ _ rms_l _ _ rms_r < <(analyse "$tmp/solo.wav" | paste -sd ' ')
echo "after the user preset: left RMS $rms_l dB, right $rms_r dB; nubrik-host with band 2 soloed: left $solo_l dB," \
  "right $solo_r dB; right with no solo $pres_r dB, with band 3 soloed $solo3_r dB"
check "band 2 soloed takes the right channel 3 dB below no solo and band 3 soloed, in nubrik-host and in jalv" \
  'awk -v a="$solo_r" -v b="$rms_r" -v p="$pres_r" -v q="$solo3_r" \
     "BEGIN { exit !(a < p - 3 && a < q - 3 && b < p - 3 && b < q - 3) }"'
check "after the user preset, the output's RMS is nubrik-host's with band 2 soloed (within 0.2 dB)" \
  'awk -v l="$rms_l" -v r="$rms_r" -v L="$solo_l" -v R="$solo_r" \
     "BEGIN { d = l - L; e = r - R; exit !(d > -0.2 && d < 0.2 && e > -0.2 && e < 0.2) }"'

# The end of jalv's input ends jalv: it deactivates and frees the plug-in
# and exits 0.
exec 3>&-
exit_status "$jalv_pid" jalv_status
check "jalv ends cleanly at the end of its input" '[ "$jalv_status" = 0 ]'
[ "$jalv_status" = 0 ] || { echo "--- jalv's errors:"; cat "$tmp/jalv.err"; }

check_summary
