#!/usr/bin/env bash
# Drives the two built programs as scripts/run starts them, the player and the local service,
# under Xvfb with a PulseAudio null sink, through real X input; after each step the player must
# still be running.
#   smoke_programs.sh <Music> <localservice> <output folder>
# The steps: the home page; the login type window's 注册, a platform row and phone login (its
# windows opened, closed and opened again); an album track heard; the member window; a searched
# track heard; a synced local folder's album heard, played to its end and started again by one
# click on the play button after one on the seek bar. Screenshots of the steps are saved in the
# output folder. Exits 77 (skipped) without an X server to start, xdotool, ffmpeg or a sound
# server to play to (fails instead when CI is set). CW_SMOKE_DISPLAY=<number> puts Xvfb on that display.
set -uo pipefail
MUSIC=$1
SERVICE_BIN=$2
OUT=$3
SKIP=77

# With CI set what is missing is a broken machine, not a reason to skip.
skip() {
  if [ -n "${CI:-}" ]; then echo "smoke: FAILED (CI is set): $*"; exit 1; fi
  echo "smoke: SKIPPED: $*"; exit $SKIP
}
for tool in Xvfb xdotool xdpyinfo import pactl parec ffmpeg; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (bash scripts/setup installs it)"
done
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../../scripts/xvfb"
source "$HERE/drive_player.sh"
null_sink || skip "$SINK_WHY"
mkdir -p "$OUT"
rm -f "$OUT"/*.png
W=$(mktemp -d /tmp/cw-smoke-XXXXXX)
MAP="$W/map"
trap drive_cleanup EXIT

fail() {
  echo "smoke: FAILED: $*"
  player_end smoke
  import -display "$DISPLAY" -window root "$OUT/failure.png" 2>/dev/null && echo "smoke: screen at the failure: $OUT/failure.png"
  cp "$W/map" "$OUT/failure-widgets.tsv" 2>/dev/null
  echo "--- player log (last lines)"; tail -n 40 "$W/music.log"
  echo "--- service log (last lines)"; tail -n 20 "$W/service.log"
  exit 1
}

# An X server on a free display, or on CW_SMOKE_DISPLAY (a number) where displays are handed out.
cw_xvfb_start "${CW_SMOKE_DISPLAY:-}" >"$W/xvfb.txt" || skip "$(cat "$W/xvfb.txt")"

# The service, on a free port.
"$SERVICE_BIN" --port 0 >"$W/port" 2>"$W/service.log" &
PIDS+=($!)
for _ in $(seq 1 100); do [ -s "$W/port" ] && break; sleep 0.1; done
PORT=$(head -n1 "$W/port")
[ -n "$PORT" ] || fail "the local service did not start"

# A fresh home whose settings point at the service, as the run script's build does.
export HOME="$W/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
mkdir -p "$HOME/.config"
BASE="http://127.0.0.1:$PORT/"
# A music folder of two tagged FLAC tones, listed as the sync panel lists a chosen folder.
MUSIC_DIR="$W/music"
mkdir -p "$MUSIC_DIR"
for n in 1 2; do
  ffmpeg -loglevel error -nostdin -f lavfi -i "sine=frequency=$((330 * n)):sample_rate=44100:duration=8" -ac 2 \
    -sample_fmt s16 -metadata title="Tone $n" -metadata artist="Smoke Band" -metadata album="Smoke Album" \
    -metadata track="$n/2" "$MUSIC_DIR/0$n Tone $n.flac" || fail "ffmpeg made no FLAC file"
done
printf '{"APIBaseURL": "%s", "WebSiteURL": "%sweb/", "ShopURL": "%sshop/", "LocalHiresFolders": ["file://%s"]}\n' \
  "$BASE" "$BASE" "$BASE" "$MUSIC_DIR" >"$HOME/.config/com.corawave.music.json"

export QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb CW_WIDGET_MAP="$W/map"
"$MUSIC" >"$W/music.log" 2>&1 &
PLAYER=$!
PIDS+=($PLAYER)

alive() {
  kill -0 "$PLAYER" 2>/dev/null || fail "the player ended during: $1"
  echo "smoke: ok: $1"
}

shot() { import -display "$DISPLAY" -window root "$OUT/$1.png" && echo "smoke: screenshot $OUT/$1.png"; }

# 1. The home page with covers from the service.
find TQRecommendView "" "" >/dev/null || fail "no home page"
for i in $(seq 1 100); do grep -q "GET .*\.\(jpg\|png\)" "$W/service.log" && break; sleep 0.2; done
grep -q "GET .*\.\(jpg\|png\)" "$W/service.log" || fail "no cover was asked from the service"
alive "1. home page with covers"

# The texts that read as a time ("01:23"), for the bar's moving time.
times() { awk -F'\t' '$7 ~ /^[0-9][0-9]:[0-9][0-9]$/ { print $1, $2, $3, $4, $7 }' "$W/map"; }
time_moves() {
  local before
  before=$(times)
  sleep 2
  [ "$before" != "$(times)" ]
}
# The bar's song name: the bar lies below the pages, its name field is the lowest one on screen.
song_title() {
  awk -F'\t' '$1 == "TQLineTextField" && $6 > 0 && $4 >= y { y = $4; t = $7 } END { print t }' "$W/map"
}

# 3. (first: streamed tracks play for a logged-in user) The avatar, the login type window, 手机号码登录, the service's page, the user in the sidebar.
# asked N PATTERN: waits until the service has had N requests that match.
asked() {
  local i
  for i in $(seq 1 100); do [ "$(grep -c "$2" "$W/service.log")" -ge "$1" ] && return 0; sleep 0.2; done
  return 1
}
# close_window NAME: the close button of the window's own title bar (the first of its three).
close_window() {
  click_on QAbstractButton "" "" "$1" "close button of $1"
  for i in $(seq 1 50); do shown NSWindow "$1" "" "$1" >/dev/null || return 0; sleep 0.2; done
  fail "$1 is still open after a click on its close button"
}
click_on TQUserAvatar TQUserAvatar "" "" "avatar"
# The login type window's other web windows first, while nobody is logged in: 注册, a platform
# row (the rows are the service's logos), each shown with its page and closed.
click_on TQTapTextFeild registerTile "" TQLoginTypeWC "注册 of the login type window"
find YWebView "" "" TQRegisterWC >/dev/null || fail "no web view in the register window"
asked 1 "GET user/registerInit.html" || fail "the register page was not asked for"
sleep 1
close_window TQRegisterWC
alive "3b. login type window -> 注册 -> register window with the service's page, closed"
read -r x y < <(awk -F'\t' '$1 == "TQTableView" && $2 == "listView" && $8 == "TQLoginTypeWC" { print $3 + $5 / 2, $4 + 35; exit }' "$W/map")
[ -n "$x" ] || fail "no platform list in the login type window"
click "$x" "$y"
find YWebView "" "" TQLoginWebWC >/dev/null || fail "no web view in the platform's login window"
asked 1 "GET login/wechatDCLogin" || fail "the first platform's login page was not asked for"
sleep 1
close_window TQLoginWebWC
alive "3c. login type window -> first platform row -> its login page, closed"
# The login type window closed and opened again, and the phone login window twice.
close_window TQLoginTypeWC
click_on TQUserAvatar TQUserAvatar "" "" "avatar"
click_on QPushButton phoneLogin "" TQLoginTypeWC "手机号码登录 button"
asked 1 "GET user/loginInit.html" || fail "the phone login page was not asked for"
sleep 1
close_window TQLoginWebWC
click_on QPushButton phoneLogin "" TQLoginTypeWC "手机号码登录 button"
alive "3a. login type window (again) -> 手机号码登录, closed and opened again"
asked 2 "GET user/loginInit.html" || fail "the phone login page was not asked for the second time"
at=$(find YWebView "" "" TQLoginWebWC) || fail "no web view in the phone login window"
sleep 1
click $at
xdotool key --clearmodifiers Tab
xdotool type --delay 40 13800001234
shot step3-login-page
xdotool key Return
at=$(find TQBaseTextField nameLb "用户1234") || fail "the sidebar does not show the logged-in user"
shot step3-logged-in
alive "3. phone login through the service's page: the sidebar shows 用户1234"

# 2. A home album tile, the album page, a track row: sound, and the bar's time moving.
scroll_to TQAlbumItem "" "" "" TQRecommendView "" || fail "the home page shows no album tile"
SHOWN_AT=corner click_on TQAlbumItem "" "" "" "home album tile"
at=$(find TQAlbumDetailSIngleItem "" "") || fail "the album page shows no track row"
click $at
wait_sound || fail "no sound at the null sink after a click on the album's first track"
time_moves || fail "the bar's time does not move while the track plays"
shot step2-album-playing
alive "2. home album tile -> album page -> track row: sound, time moving ($(song_title))"

# 4. The user popover (it opens when the pointer comes onto the avatar), 会员中心, the member
# window with the service's page; closed again.
records() { grep -c "POST streaming_pc/members_area/record" "$W/service.log"; }
at=$(find TQUserAvatar TQUserAvatar "" "") || fail "no avatar"
xdotool mousemove --sync 10 10
sleep 0.5
xdotool mousemove --sync $at
sleep 0.5
xdotool mousemove_relative --sync 4 4
click_on TQBaseTextField "" "会员中心" "" "会员中心 row"
# The page records its load, the bridge ready and the member data it got from the program.
for i in $(seq 1 100); do [ "$(records)" -ge 3 ] && break; sleep 0.2; done
[ "$(records)" -ge 3 ] || fail "the member page did not load and get the member data"
sleep 1
shot step4-member-window
alive "4a. 会员中心 -> member window with the service's page"
# The window keeps the system's title bar, which a bare X server does not draw: it is closed
# from the page, by its 取消 button (the second one, after 支付), reached with the keyboard.
read -r x y < <(awk -F'\t' '$1 == "YWebView" && $8 == "TQMemberWC" { print $3 + 300, $4 + $6 - 40; exit }' "$W/map")
click $x $y
xdotool key Tab Tab space
# The program says the payment did not go through.
click_on QPushButton "" "好的" "" "好的 button of the payment message"
for i in $(seq 1 50); do shown "" "" "" TQMemberWC >/dev/null || break; sleep 0.2; done
shown "" "" "" TQMemberWC >/dev/null && fail "the member window is still open after a click on its close button"
alive "4. member window closed"

# 5. The search box, a word typed and Return, the 单曲 tab, a row's play button: sound, the bar's
# time moving.
click_on QLineEdit searchBar "" "" "search box"
xdotool type --delay 60 Blue
# The suggestions for the word show under the box; Return searches the word itself.
find TQSearchItem "" "" >/dev/null || fail "no suggestion under the search box"
xdotool key Return
# The map is redrawn every 200 ms: the page's tab is looked for once the page shows.
find QWidget TQSearchMainViewControllerView "" >/dev/null || fail "Return opened no result page"
# The suggestions stay open over the page after Return; Escape puts them away.
xdotool key Escape
for i in $(seq 1 25); do shown TQSearchItem "" "" >/dev/null || break; sleep 0.2; done
shown TQSearchItem "" "" >/dev/null && fail "Escape left the search popover open"
sleep 0.5
click_on TQButton "" "=单曲" "" "单曲 tab of the result page"
find QWidget TQSearchSingleSongVCView "" >/dev/null || fail "the 单曲 tab did not come to the front"
at=$(find TQSingleSongItem "" "") || fail "the 单曲 tab shows no track"
grep -q 'es/search.*"keyword":"Blue",.*"type":"track"' "$W/service.log" || fail "the singles were not searched for the typed word"
grep 'es/search' "$W/service.log" | grep -qv '"keyword":"Blue",' && fail "a search for another word than the typed one went out"
# The row shows its buttons while the pointer is over it.
read -r x y <<<"$at"
xdotool mousemove --sync $((x - 300)) "$y"
click_on TQButton playBtn "" "" "play button of the track row"
for i in $(seq 1 50); do [ "$(song_title)" = "Blue Train" ] && break; sleep 0.2; done
[ "$(song_title)" = "Blue Train" ] || fail "the bar does not show the searched track (it shows '$(song_title)')"
wait_sound || fail "no sound at the null sink after the play button of the searched track"
time_moves || fail "the bar's time does not move while the searched track plays"
shot step5-search-playing
alive "5. search box -> Blue -> Return -> 单曲 -> play: sound, time moving ($(song_title))"

# 6. The local library: the listed folder synced, its album opened and played.
click_on QLabel "" "=本地Hi-Res音乐" "" "本地Hi-Res音乐 row of the sidebar"
find TQLocalHiresView "" "" >/dev/null || fail "the local music page did not open"
sleep 0.5
click_on TQButton syncFolderButton "" "" "同步音乐文件夹 button"
find TQBaseTextField "" "=file://$MUSIC_DIR" >/dev/null || fail "the sync panel does not list the music folder"
click_on TQButton "" "=同步" "" "同步 button of the sync panel"
for i in $(seq 1 50); do grep -q '共”2首“单曲' "$W/map" && break; sleep 0.2; done
grep -q '共”2首“单曲' "$W/map" || fail "the sync did not bring the folder's two tracks into the library"
shot step6-synced
# The panel is closed by its close button, the one at its top right.
read -r x y < <(awk -F'\t' '$1 == "TQFilePathView" && $5 > 0 { print $3 + $5 - 48, $4 + 36; exit }' "$W/map")
click "$x" "$y"
# The album tiles are drawn by their grid: the first one's cover lies at the grid's top left.
at=$(find TQLocalAlbumView "" "") || fail "the local album grid is not in sight"
read -r x y < <(awk -F'\t' '$1 == "TQLocalGridView" && $5 > 0 { print $3 + 69, $4 + 64; exit }' "$W/map")
[ -n "$x" ] || fail "no local album grid"
click "$x" "$y"
find TQLocalAlbumDetailTopView "" "" >/dev/null || fail "the local album page did not open"
find TQBaseTextField "" "=Smoke Album" >/dev/null || fail "the local album page is not that of the synced album"
sleep 0.5
click_on TQBaseTextField "" "=全部播放" "" "全部播放 of the local album page"
for i in $(seq 1 50); do [ "$(song_title)" = "Tone 1" ] && break; sleep 0.2; done
[ "$(song_title)" = "Tone 1" ] || fail "the bar does not show the album's first track (it shows '$(song_title)')"
wait_sound || fail "no sound at the null sink from the local album"
time_moves || fail "the bar's time does not move while the local track plays"
shot step6-local-album-playing
alive "6. 本地Hi-Res音乐 -> 同步 -> Smoke Album -> 全部播放: sound, time moving ($(song_title))"

# 7. The album played to its end: the pointer along the seek bar (its time tooltip shows), a click
# there, the pointer across the bar to the play button, and one click on it plays the queue again.
for i in $(seq 1 20); do sounds || break; done
sounds && fail "the local album still sounds long after its end"
read -r x y < <(awk -F'\t' '$1 == "TQSongSlider" && $5 > 0 { printf "%d %d\n", $3 + $5 * 6 / 10, $4 + $6 / 2; exit }' "$W/map")
[ -n "$x" ] || fail "no seek bar in the player bar"
for dx in -40 -30 -20 -10 0; do
  xdotool mousemove --sync $((x + dx)) "$y"
  sleep 0.1
done
sleep 0.4
xdotool click 1
# The play button: the third of the bar's buttons on the left.
read -r px py < <(awk -F'\t' '$1 == "NSWindow" && $2 == "TQMainWindowController" { bottom = $4 + $6 } $1 == "TQButton" && $5 == 32 && $4 >= bottom - 96 { print $3, $4 }' "$W/map" |
  sort -n | awk 'NR == 3 { print $1 + 16, $2 + 16 }')
[ -n "$px" ] || fail "no play button in the player bar"
for s in $(seq 1 10); do
  xdotool mousemove --sync $((x + (px - x) * s / 10)) $((y + (py - y) * s / 10))
  sleep 0.05
done
sleep 0.3
xdotool click 1
wait_sound || fail "one click on the play button after the end of the queue did not play"
shot step7-played-again
alive "7. the album played to its end, the seek bar clicked, one click on play: sound again"

echo "smoke: all steps passed"
