#!/usr/bin/env bash
# bench/streamed/faults.sh BUILD OUTDIR SCENARIO [service options...]: the built player against the local service,
# under Xvfb with a private null sink; logs in, plays the first home album's first track and
# records the sink's monitor to OUTDIR/heard.raw while SCENARIO (outage, link, stall; below) runs,
# then prints the silences heard. The catalogue's tracks are made 60 slices (about 3 min) long.
# For example: faults.sh build-release /tmp/out link --link-rate 92250 (0.9x of 700001's stream).
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD=$1; OUT=$2; SCEN=$3; shift 3
mkdir -p "$OUT"; W=$OUT; MAP="$W/map"
source "$ROOT/scripts/xvfb"; source "$ROOT/scripts/pulse-null"; source "$ROOT/tests/app/drive_player.sh"
PIDS=()
sed -E -e 's/"segments": [0-9]+/"segments": 60/' -e 's/"duration": [0-9]+/"duration": 179/' -i \
  "$(mkdir -p "$W/fixtures" && cp -r "$ROOT/tools/localservice/fixtures/." "$W/fixtures/" && echo "$W/fixtures/albums.json")"
fail() { echo "run: FAILED: $*"; tail -5 "$W/service.log"; exit 1; }
stopall() { for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done; for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null; done; exec 9>&-; cw_xvfb_stop; cw_pulse_stop; }
trap stopall EXIT
cw_pulse_start || fail pulse
cw_xvfb_start >"$W/xvfb.txt" || fail xvfb
null_sink || fail "$SINK_WHY"
mkfifo "$W/ctl"
"$BUILD/tools/localservice/localservice" --port 0 --fixtures "$W/fixtures" "$@" <"$W/ctl" >"$W/port" 2>"$W/service.log" &
PIDS+=($!)
exec 9>"$W/ctl"
ctl() { echo "$*" >&9; echo "ctl $(date +%s.%N) $*" >>"$W/events"; }
for _ in $(seq 1 100); do [ -s "$W/port" ] && break; sleep 0.1; done
PORT=$(head -n1 "$W/port"); [ -n "$PORT" ] || fail service
SP=$(grep -o "slices on port [0-9]*" "$W/service.log" | tr -dc 0-9)
for i in 0 1 2; do curl -s "http://127.0.0.1:$SP/slices/700001/700001-000$i.flac" | wc -c; done >"$W/slice-bytes"
[ "$SCEN" = stall ] && ctl stall 700001 "${STALL_SLICE:-3}" 1
export HOME="$W/home"; unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME; mkdir -p "$HOME/.config"
BASE="http://127.0.0.1:$PORT/"
printf '{"APIBaseURL": "%s", "WebSiteURL": "%sweb/", "ShopURL": "%sshop/"}\n' "$BASE" "$BASE" "$BASE" >"$HOME/.config/com.corawave.music.json"
export QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb CW_WIDGET_MAP="$MAP"
"$BUILD/src/app/Music" >"$W/music.log" 2>&1 &
PLAYER=$!; PIDS+=($PLAYER)
find TQRecommendView "" "" >/dev/null || fail "no home page"
sleep 2
click_on TQUserAvatar TQUserAvatar "" "" "avatar"
click_on QPushButton phoneLogin "" TQLoginTypeWC "phone login button"
for i in $(seq 1 100); do grep -q "GET user/loginInit.html" "$W/service.log" && break; sleep 0.2; done
at=$(find YWebView "" "" TQLoginWebWC) || fail "no web view"
sleep 1; click $at
xdotool key --clearmodifiers Tab; xdotool type --delay 40 13800001234; xdotool key Return
find TQBaseTextField nameLb "用户1234" >/dev/null || fail "not logged in"
scroll_to TQAlbumItem "" "" "" TQRecommendView "" || fail "no album tile"
SHOWN_AT=corner click_on TQAlbumItem "" "" "" "album tile"
at=$(find TQAlbumDetailSIngleItem "" "") || fail "no track row"
parec -d "$SINK.monitor" --raw --format=s16le --channels=2 --rate=44100 >"$W/heard.raw" 2>/dev/null &
REC=$!; PIDS+=($REC)
echo "rec $(date +%s.%N)" >>"$W/events"
click $at
echo "click $(date +%s.%N)" >>"$W/events"
# Scenarios: the time since the recording started is (bytes of heard.raw)/176400.
rect() { echo $(( $(stat -c %s "$W/heard.raw") / 176400 )); }
first_id() { grep -o "slice [0-9]*/" "$W/service.log" | head -1 | tr -dc 0-9; }
case "$SCEN" in
  outage) # a black hole from 40 s of recording for 90 s, then until the recording is 300 s long
    while [ "$(rect)" -lt 40 ]; do sleep 0.2; done
    ctl outage blackhole; sleep 90; ctl outage none
    while [ "$(rect)" -lt 290 ]; do sleep 1; done ;;
  link) # the whole run on the link given to the service; 100 s of recording
    while [ "$(rect)" -lt 100 ]; do sleep 1; done ;;
  stall) # slice STALL_SLICE (3) stalls once, set before the click; 40 s of recording
    while [ "$(rect)" -lt 40 ]; do sleep 1; done ;;
esac
kill $REC; sleep 0.5
grep -c "answered" "$W/service.log" >"$W/slices.count"
python3 "$ROOT/bench/streamed/silences.py" "$W/heard.raw" >"$W/gaps.txt"; cat "$W/gaps.txt" | head -40
