# Sourced by the scripts that drive a running player with X input: they read where its widgets
# are drawn from the map it keeps (CW_WIDGET_MAP=<file>: class, object name, x, y, width, height,
# text, window's object name; one shown widget a line). The sourcing script sets W (its work
# folder), MAP to the map's file and PLAYER to the player's process, adds what it starts to
# PIDS, and defines fail. What is heard is read at the default sink's monitor (null_sink).

PIDS=()
# drive_cleanup: ends what the script started, then Xvfb, and removes the work folder.
drive_cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null; done
  cw_xvfb_stop
  rm -rf "$W"
}
# player_end WHO: a step that waited in vain for a player that has ended says how it ended.
player_end() {
  if [ -n "${PLAYER:-}" ] && ! kill -0 "$PLAYER" 2>/dev/null; then
    wait "$PLAYER"
    echo "$1: the player is gone (status $?)"
    PLAYER=
  fi
}

# shown CLASS NAME TEXT [WINDOW]: "x y" of the centre of the first shown widget that matches (""
# matches any; TEXT is a substring, or the whole text after a leading "="; WINDOW the object name
# of its window); fails when none does.
# With SHOWN_AT=corner, "x y" is 12 px inside its top-left corner instead: off the play button a
# tile shows at its centre once the pointer is over it.
shown() {
  awk -F'\t' -v c="$1" -v n="$2" -v t="$3" -v w="${4:-}" -v at="${SHOWN_AT:-centre}" '
    (c == "" || $1 == c) && (n == "" || $2 == n) && (w == "" || $8 == w) &&
    (t == "" || (substr(t, 1, 1) == "=" ? $7 == substr(t, 2) : index($7, t))) &&
    $5 > 0 && $6 > 0 {
      if (at == "corner") printf "%d %d\n", $3 + 12, $4 + 12
      else printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2
      f = 1; exit }
    END { exit !f }' "$MAP" 2>/dev/null
}
# find ...: like shown, waiting up to 20 s for the widget (while the player runs).
find() {
  local i
  for i in $(seq 1 100); do
    shown "$@" && return 0
    kill -0 "$PLAYER" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
click() { xdotool mousemove --sync $1 $2 click 1; }
# click_on CLASS NAME TEXT WINDOW WHAT
click_on() {
  local at
  at=$(find "$1" "$2" "$3" "$4") || fail "no $5 on the screen"
  click $at
}

# scroll_to CLASS NAME TEXT WINDOW AREA-CLASS AREA-NAME: turns the wheel over the area until the
# widget is in sight, whole enough to click.
scroll_to() {
  local i area
  area=$(find "$5" "$6" "" "$4") || return 1
  xdotool mousemove --sync $area
  for i in $(seq 1 40); do
    shown "$1" "$2" "$3" "$4" >/dev/null && { sleep 0.5; return 0; }
    xdotool click 5
    sleep 0.3
  done
  return 1
}

# null_sink: sets SINK to the sound server's default sink when it is a null sink, whose monitor
# holds only what was played; else fails with the reason in SINK_WHY.
null_sink() {
  SINK=
  if ! command -v pactl >/dev/null || ! command -v parec >/dev/null; then
    SINK_WHY="pactl and parec are not installed (bash scripts/setup installs them)"
    return 1
  fi
  if ! pactl info >/dev/null 2>&1; then
    SINK_WHY="no PulseAudio server (scripts/test starts one with a null sink)"
    return 1
  fi
  local s
  s=$(pactl get-default-sink 2>/dev/null)
  if ! pactl list short sinks | awk -v s="$s" '$2 == s && /null/ { f = 1 } END { exit !f }'; then
    SINK_WHY="the default sink '$s' is no null sink"
    return 1
  fi
  SINK=$s
}
# Sound at the null sink's monitor: some samples well above silence within 2 s.
sounds() {
  timeout 2 parec -d "$SINK.monitor" --raw --format=s16le --channels=2 --rate=44100 >"$W/heard" 2>/dev/null
  od -An -v -td2 "$W/heard" | awk '{ for (i = 1; i <= NF; i++) if ($i > 300 || $i < -300) n++ } END { exit !(n > 2000) }'
}
# wait_sound: until something is heard, at most about 30 s, while the player runs.
wait_sound() {
  local i
  for i in $(seq 1 15); do sounds && return 0; kill -0 "$PLAYER" 2>/dev/null || return 1; done
  return 1
}
