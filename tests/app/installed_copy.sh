#!/usr/bin/env bash
# What `cmake --install` leaves is the whole program. The build is installed into a temporary
# prefix (install.cmake checks the files a desktop needs), the tree is moved to another prefix,
# and the moved copy is started with the build tree out of reach and driven with X input: the
# avatar, 手机号码登录, the local service's login page drawn in the web window, a phone number
# typed into it, the logged-in user in the sidebar, a home album's track heard.
# The build tree is hidden from the copy behind an empty folder, in a mount namespace of its own
# where the system gives one. Either way the dynamic loader's trace must show the web and audio
# output modules loaded from the moved tree and nothing looked for in the build tree, and
# the installed programs, debug info aside, must name no path of the build tree.
#   installed_copy.sh <cmake> <build folder> <localservice> <bundle id> <install.cmake>
set -uo pipefail
CMAKE=$1
BUILD=$(cd "$2" && pwd -P)
GIVEN_BUILD=$2
SERVICE_BIN=$3
ID=$4
INSTALL_CHECK=$5
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../../scripts/xvfb"
source "$HERE/drive_player.sh"

for tool in Xvfb xdotool import convert objcopy strings unshare; do
  command -v "$tool" >/dev/null || { echo "install: FAILED: $tool is not installed (bash scripts/setup installs it)"; exit 1; }
done

W=$(mktemp -d /tmp/cw-install-XXXXXX)
W=$(cd "$W" && pwd -P)
case "$W/" in "$BUILD"/*) echo "install: FAILED: the work folder $W lies in the build tree"; exit 1 ;; esac
# Nothing of the copy may start in the build tree either (ctest runs tests there).
cd "$W" || exit 1
MAP="$W/map"
trap drive_cleanup EXIT
fail() {
  echo "install: FAILED: $*"
  player_end install
  echo "--- installed player's log (last lines)"; tail -n 30 "$W/music.log" 2>/dev/null
  echo "--- service log (last lines)"; tail -n 10 "$W/service.log" 2>/dev/null
  exit 1
}

# Installed, then moved: nothing may depend on the prefix it was installed into.
"$CMAKE" -DBUILD="$BUILD" -DPREFIX="$W/staged" -DID="$ID" -P "$INSTALL_CHECK" || fail "install.cmake"
mv "$W/staged" "$W/moved" || fail "the installed tree could not be moved"
P="$W/moved"
[ -x "$P/bin/Music" ] || fail "no program in the moved tree"

# Every installed program or library, its debug info aside (it records where it was compiled),
# in 8-bit and in UTF-16 texts (QStringLiteral).
while IFS= read -r -d '' f; do
  [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  objcopy --strip-debug "$f" "$W/stripped" || fail "objcopy $f"
  if { strings -a "$W/stripped"; strings -a -el "$W/stripped"; } | grep -F -e "$BUILD" -e "$GIVEN_BUILD"; then
    fail "${f#"$P"/} names the build tree ($BUILD)"
  fi
done < <(command find "$P" -type f -print0)
echo "install: the installed files name no path of the build tree"

cw_xvfb_start >"$W/xvfb.txt" || fail "$(cat "$W/xvfb.txt")"
"$SERVICE_BIN" --port 0 >"$W/port" 2>"$W/service.log" &
PIDS+=($!)
for _ in $(seq 1 100); do [ -s "$W/port" ] && break; sleep 0.1; done
PORT=$(head -n1 "$W/port")
[ -n "$PORT" ] || fail "the local service did not start"
BASE="http://127.0.0.1:$PORT/"

export HOME="$W/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME LD_LIBRARY_PATH
mkdir -p "$HOME/.config"
printf '{"APIBaseURL": "%s", "WebSiteURL": "%sweb/", "ShopURL": "%sshop/"}\n' "$BASE" "$BASE" "$BASE" \
  >"$HOME/.config/$ID.json"
export QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb CW_WIDGET_MAP="$MAP"

# The build tree hidden: a private mount namespace (a user namespace of its own when not root)
# puts an empty, read-only folder over it. The copy runs there, the service stays outside.
if [ "$(id -u)" -eq 0 ]; then NS=(unshare --mount --propagation private); else NS=(unshare --user --map-root-user --mount --propagation private); fi
HIDE='mount -t tmpfs -o ro,size=4k cw-build-hidden "$1" && [ ! -e "$1/CMakeCache.txt" ] || exit 97; shift; exec "$@"'
if "${NS[@]}" bash -c "$HIDE" _ "$BUILD" true 2>"$W/ns.txt"; then
  RUN=("${NS[@]}" bash -c "$HIDE" _ "$BUILD")
  echo "install: the build tree is hidden from the installed copy"
else
  RUN=()
  echo "install: no mount namespace here ($(head -n1 "$W/ns.txt")); the loader's trace shows the copy never looks in the build tree"
fi
"${RUN[@]}" env LD_DEBUG=libs,files LD_DEBUG_OUTPUT="$W/ld" "$P/bin/Music" >"$W/music.log" 2>&1 &
PLAYER=$!
PIDS+=($PLAYER)

click_on TQUserAvatar TQUserAvatar "" "" "avatar"
click_on QPushButton phoneLogin "" TQLoginTypeWC "手机号码登录 button of the login type window"
for _ in $(seq 1 150); do
  grep -q "GET user/loginInit.html" "$W/service.log" && break
  grep -q "web windows unavailable" "$W/music.log" && fail "the installed copy has no web windows: $(grep -m1 "web windows unavailable" "$W/music.log")"
  sleep 0.2
done
grep -q "GET user/loginInit.html" "$W/service.log" || fail "the login page was not asked from the service"
read -r x y w h < <(awk -F'\t' '$1 == "YWebView" && $8 == "TQLoginWebWC" && $5 > 0 { print $3, $4, $5, $6; exit }' "$MAP")
[ -n "${h:-}" ] || fail "no web view in the login window"
# The page is drawn once its button's colour shows in the web view.
drawn() {
  import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$W/view.png" 2>/dev/null &&
    [ "$(convert "$W/view.png" -fuzz 4% -fill black +opaque '#D7AB72' -fill white -opaque '#D7AB72' \
      -format '%[fx:int(mean*w*h)]' info: 2>/dev/null || echo 0)" -gt 200 ]
}
for _ in $(seq 1 150); do drawn && break; kill -0 "$PLAYER" 2>/dev/null || break; sleep 0.2; done
drawn || fail "the login page was not drawn in the web view"
echo "install: the moved copy shows the service's login page"

click $((x + w / 2)) $((y + h / 2))
xdotool key --clearmodifiers Tab
xdotool type --delay 40 13800001234
xdotool key Return
find TQBaseTextField nameLb "用户1234" >/dev/null || fail "the sidebar does not show the user logged in through the page"
echo "install: logged in through the page: the sidebar shows 用户1234"

# A home album's first track, played through the audio output module of the moved tree: heard
# at the null sink where there is one.
scroll_to TQAlbumItem "" "" "" TQRecommendView "" || fail "the home page shows no album tile"
SHOWN_AT=corner click_on TQAlbumItem "" "" "" "home album tile"
at=$(find TQAlbumDetailSIngleItem "" "") || fail "the album page shows no track row"
click $at
if null_sink; then
  wait_sound || fail "no sound at the null sink from the installed copy"
  echo "install: the moved copy plays: sound at the null sink"
else
  echo "install: $SINK_WHY: nothing is listened to, the loader's trace tells whether the audio module came"
fi

# Where the loader looked for and found the modules (the audio one once playing starts).
loaded() { cat "$W"/ld.* 2>/dev/null | grep -o "calling init: $P/[^ ]*$1" | head -n1 | sed 's/^calling init: //'; }
for _ in $(seq 1 100); do [ -n "$(loaded libcw_audio_output.so)" ] && break; sleep 0.2; done
for module in libcw_web.so libcw_audio_output.so; do
  from=$(loaded $module)
  [ -n "$from" ] || fail "the loader's trace shows no $module of the moved tree"
  echo "install: $module came from $from"
done
if cat "$W"/ld.* | grep -F -e "$BUILD" -e "$GIVEN_BUILD" | head -n 3 | grep .; then fail "the installed copy looked in the build tree"; fi
echo "install: the moved copy is the whole program"
