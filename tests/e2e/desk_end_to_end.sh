#!/usr/bin/env bash
# The phone on the desk, end to end: a new device opens in the real desk window under Xvfb, keys
# go in through the X server as a user's would, and the X display's pixels show what happened.
#
#   desk_end_to_end.sh PATH/TO/pomodan-phone
#
# First the display checks: with a display that cannot be reached (or none) the phone and the
# front-door script refuse at once with exit status 1; on a 1280 x 1024 display a zoom too big
# for it is reduced, said so, to the largest that fits, and the window resized to a square keeps
# the phone's proportions. Then two walks, side by side, each on a new phone at 2x on a display of
# its own. The first: the home screen; the right soft key (F2) opens the right popup in its skin
# (ocean); the digit 3 opens the folder "程序"; Enter starts its first entry, the calculator;
# Home; holding Talk (F3) opens the left popup in the other skin (paper); Back closes it; a
# script beeps, said in the title bar for a moment; a burst of presses leaves the phone the
# user's. The second: F11 saves a picture in the phone's current folder and says so in the title
# bar for a moment; Home ends a popup; the backlight tool darkens the screen and a key lights it;
# a shortcut is named in the editor with the keyboard and the keypad.
#
# Nothing waits a fixed time where the phone shows what it did: each step looks at the screen
# (or the phone's event log, or the window's title) every few hundredths of a second until its
# picture is there, up to PATIENCE seconds (default 60: the sanitizer builds are slower), and
# says what it saw. The phone's own times are waited for as they are: a long press is held past
# the phone's 500 ms, a multi-tap letter closes when its underline goes. The title bar's notices
# go after seconds of their own: a watcher logs every title with its time, and the walk goes on
# meanwhile; the notice's going is checked from that log later.
# POMODAN_E2E_KEEP=DIR keeps pictures of the walks, the phones' output and the titles there (the
# second phone's with the prefix editor-); when a check fails they are kept anyway, with a
# picture of the display as it was then, in the test's work folder, and the end of the output
# says where.
#
# New steps go at the end of a walk (the shorter one), each as: act (key, hold), wait_for a
# condition on the screen's colours (or logged, for the event log), then ok or fail.
# The conditions given to wait_for are evaluated there, later, hence in single quotes; the
# functions the trap calls look unreachable to shellcheck, the counts are set through eval, and
# the editor's walk and the titles' watcher run in subshells, with variables of their own.
# shellcheck disable=SC2016,SC2030,SC2031,SC2154,SC2317
set -u

phone_bin="${1:?usage: desk_end_to_end.sh PATH/TO/pomodan-phone}"
patience="${PATIENCE:-60}"
zoom=2
checkout="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

for tool in Xvfb xdotool import convert timeout; do
  command -v "$tool" >/dev/null || { echo "desk_end_to_end: $tool is missing"; exit 1; }
done
[ -x "$phone_bin" ] || { echo "desk_end_to_end: no phone at $phone_bin"; exit 1; }
phone_bin="$(cd "$(dirname "$phone_bin")" && pwd)/$(basename "$phone_bin")"  # the phone runs elsewhere

work="$(mktemp -d "${TMPDIR:-/tmp}/pomodan-e2e-XXXXXX")"
xvfb_pid=""
phone_pid=""
titles_pid=""
editor_pid=""

# The time in microseconds, and the moment PATIENCE seconds from now.
now() { echo "${EPOCHREALTIME//[!0-9]/}"; }
deadline() { echo $(( $(now) + patience * 1000000 )); }
before() { [ "$(now)" -lt "$1" ]; }
pause() { sleep 0.02; }  # between two looks

# Ends a process of ours: asked first, killed when it has not gone within ten seconds.
stop() {
  local pid="$1"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  local until_time=$(( $(now) + 10000000 ))
  while kill -0 "$pid" 2>/dev/null && before "$until_time"; do
    sleep 0.01
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# On a failure the work folder stays, with the pictures, a picture of the whole display at the
# failure, the phone's and Xvfb's output and the device folder, and its place is said; after a
# pass it goes.
cleanup() {
  local status=$? file
  if [ -n "$editor_pid" ]; then
    stop "$editor_pid"
    echo "---- the second phone's walk, ended"
    cat "$work/editor/walk.log" 2>/dev/null
  fi
  stop "$titles_pid"
  stop "$phone_pid"
  stop "$xvfb_pid"
  if [ -n "${POMODAN_E2E_KEEP:-}" ]; then
    mkdir -p "$POMODAN_E2E_KEEP" && cp "$work"/*.png "$work"/*.log "$POMODAN_E2E_KEEP"/ 2>/dev/null
    for file in "$work"/editor/*.png "$work"/editor/*.log; do
      [ -e "$file" ] && cp "$file" "$POMODAN_E2E_KEEP/editor-$(basename "$file")"
    done
  fi
  if [ "$status" -ne 0 ]; then
    echo "desk_end_to_end: the screenshots and the phone's output are kept in $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'echo "desk_end_to_end: interrupted"; exit 1' INT TERM

fail() {
  echo "FAIL - $*"
  [ -n "${DISPLAY:-}" ] && [ -n "$xvfb_pid" ] && timeout 10 import -window root "$work/failed.png" 2>/dev/null
  [ -n "${histogram:-}" ] && printf '%s\n' "$histogram" >"$work/last-look.log"
  echo "---- the phone's output (last lines)"
  tail -n 40 "$work/phone.log" 2>/dev/null
  exit 1
}
ok() { echo "ok   - $*"; }

logged() { grep -qF -- "$1" "$work/phone.log"; }

# A display number nobody holds, for the refusals: from the top of the range, where no server
# started with -displayfd (they take the lowest free number) comes, and well away from the :90s
# older checkouts of this test look in.
unheld_display() {
  local n
  for n in $(seq 59535 -1 59000); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    grep -qF "@/tmp/.X11-unix/X$n" /proc/net/unix 2>/dev/null && continue
    echo "$n"
    return 0
  done
  return 1
}

# A display of our own, WIDTHxHEIGHT: sets DISPLAY and xvfb_pid. The server picks a free number
# itself (-displayfd) and writes it once it accepts connections: a number chosen here by looking
# for lock files could be taken by another server between the look and the start.
start_display() {
  local size="$1" n="" fifo="$work/displayfd"
  rm -f "$fifo"
  mkfifo "$fifo" || { echo "desk_end_to_end: cannot make $fifo"; exit 1; }
  # -noreset: a server that resets when its last client leaves closes its socket for a moment,
  # and a desk started just then finds no display.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$fifo" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  # The number comes as one line; an end of file without one means the server did not start.
  read -r -t 30 n <"$fifo" || n=""
  rm -f "$fifo"
  if [ -n "$n" ] && kill -0 "$xvfb_pid" 2>/dev/null && DISPLAY=":$n" timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; then
    export DISPLAY=":$n"
    ok "Xvfb runs on $DISPLAY ($size)"
    return 0
  fi
  echo "---- Xvfb's output"
  cat "$work/xvfb.log"
  fail "Xvfb did not start (${n:+display :$n, }status of the server: $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo ended))"
}

stop_display() { stop "$xvfb_pid"; xvfb_pid=""; }

# Starts the phone with ARGS, its current folder $work, and waits for its window: sets phone_pid,
# window and the window's X Y WIDTH HEIGHT.
start_phone() {
  (cd "$work" && exec "$phone_bin" "$@") >"$work/phone.log" 2>&1 &
  phone_pid=$!
  window=""
  local until_time; until_time="$(deadline)"
  while [ -z "$window" ]; do
    window="$(xdotool search --name "Pomodan phone" 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    kill -0 "$phone_pid" 2>/dev/null || fail "the phone ended before its window opened"
    before "$until_time" || fail "no window named \"Pomodan phone\" within ${patience}s"
    pause
  done
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
}

stop_phone() { stop "$titles_pid"; titles_pid=""; stop "$phone_pid"; phone_pid=""; }

# The colours of a part of the X display, WIDTHxHEIGHT+LEFT+TOP, counted in one grab: prints the
# histogram, a line "  count: (r,g,b) #RRGGBB ..." for each colour. No picture is written.
histogram_of() {
  timeout 20 import -window root -crop "$1" +repage -depth 8 -format %c histogram:info:- 2>/dev/null
}
# With POMODAN_E2E_KEEP, the desk window as it is now, kept as NAME.png.
keep_window() {
  [ -n "${POMODAN_E2E_KEEP:-}" ] || return 0
  timeout 20 import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$1.png"
}

# ---- No display, or one that cannot be reached: a clear refusal, exit status 1, nothing done;
# from the phone and from the front-door script, which says it before installing or building.
unused="$(unheld_display)" || { echo "desk_end_to_end: no unheld X display from :59000 to :59535"; exit 1; }
for display in ":$unused" ""; do
  if [ -n "$display" ]; then expected="the display \"$display\" cannot be reached"; else expected="there is no display here"; fi
  for program in "$phone_bin" "$checkout/pomodan"; do
    status=0
    DISPLAY="$display" WAYLAND_DISPLAY="" timeout 20 "$program" --device "$work/nowhere" --new \
      >"$work/phone.log" 2>&1 || status=$?
    what="DISPLAY=\"$display\" $(basename "$program")"
    [ "$status" = 1 ] || fail "$what: the exit status is $status, not 1"
    logged "$expected, so the phone cannot open its window." || fail "$what: not the message \"$expected\""
    logged "--headless --device $work/nowhere --script FILE" || fail "$what: no --headless command shown"
    ! grep -q -i "building\|installing" "$work/phone.log" || fail "$what: went on to build or install"
    [ ! -e "$work/nowhere" ] || fail "$what: the device folder was made"
  done
  ok "DISPLAY=\"$display\": the phone and ./pomodan refuse with status 1 (\"$expected\")"
done

# ---- A zoom too big for the display: reduced to the largest that fits, and said so.
start_display 1280x1024

# Asked to end after its first frame (what the start-up benchmark times), the desk says so and
# ends by itself, well, the phone shut down.
status=0
(cd "$work" && POMODAN_EXIT_AFTER_FIRST_FRAME=1 exec timeout "$patience" "$phone_bin" --device "$work/device" --new) \
  >"$work/phone.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "POMODAN_EXIT_AFTER_FIRST_FRAME=1: the exit status is $status, not 0"
logged "pomodan: the first frame is on the screen" || fail "POMODAN_EXIT_AFTER_FIRST_FRAME=1: no word of the first frame"
ok "POMODAN_EXIT_AFTER_FIRST_FRAME=1: the desk ends with status 0 once its first frame is on the screen"
start_phone --device "$work/device" --new --zoom 4
# 1.75x would need 984 rows and a title bar on 1024: 1.5x, 465 x 843, is the largest that fits.
[ "${WIDTH}x${HEIGHT}" = 465x843 ] ||
  fail "--zoom 4 on 1280x1024: the window is ${WIDTH}x${HEIGHT}, not 465x843 (1.5x)"
logged "--zoom 4 does not fit this display (1280 x 1024): the phone opens at 1.5x" ||
  fail "--zoom 4 on 1280x1024: the reduction was not said"
ok "--zoom 4 on 1280x1024 opens at 1.5x (${WIDTH}x${HEIGHT}) and says so"

# Resized to a square, the phone keeps its proportions: 441 x 800 in the middle, the desk's colour
# in the 179 columns each side (stretched, the phone's casing and side keys would be there).
xdotool windowsize "$window" 800 800
until_time="$(deadline)"
while :; do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # Asked again while the window is not that size: a request made while the phone was still
  # setting its window up can be lost.
  [ "${WIDTH}x${HEIGHT}" = 800x800 ] || xdotool windowsize "$window" 800 800
  if [ "${WIDTH}x${HEIGHT}" = 800x800 ] && histogram="$(histogram_of "150x800+${X}+${Y}")"; then
    desk_pixels="$(printf '%s\n' "$histogram" | awk '/#303338 / { sub(":", "", $1); n += $1 } END { print n + 0 }')"
    [ "$desk_pixels" = $((150 * 800)) ] && break
  fi
  before "$until_time" ||
    fail "resized to 800x800 (${WIDTH}x${HEIGHT}): the left 150 columns hold ${desk_pixels:-no} desk-coloured pixels, not $((150 * 800))"
  pause
done
ok "resized to 800x800, the phone keeps its proportions, the desk's colour beside it"
keep_window resized
stop_phone
stop_display

# ---- The walks: two new phones at 2x, each on a display of its own tall enough for it, side by
# side. One takes the soft keys' popups, a beep and a burst of presses; the other F11, Home and
# the backlight, and the editor, where a shortcut is named with the keyboard and the keypad.

key() { xdotool key --delay 0 "$1"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
logged_count() { grep -cF -- "$1" "$work/phone.log"; }
# Waits until the phone's log holds the fragment, or fails with the message.
wait_logged() {
  local until_time; until_time="$(deadline)"
  until logged "$1"; do
    before "$until_time" || fail "$2"
    pause
  done
}

# The colours of the phone's screen (or of AREA, WIDTHxHEIGHT+LEFT+TOP, in look_in), counted in
# one grab of the X display: sets count_<HEX> for every colour asked for, colours (how many
# there are), lightness (how bright the screen is, 0 to 100) and histogram (all of it, which
# changes with any pixel's colour).
look() { look_in "${screen_w}x${screen_h}+${screen_x}+${screen_y}" "$@"; }
look_in() {
  local area="$1"; shift
  histogram="$(histogram_of "$area")" && [ -n "$histogram" ] || return 1
  eval "$(printf '%s\n' "$histogram" |
          awk -v want="$*" 'BEGIN { n = split(want, w, " "); for (i = 1; i <= n; i++) c[w[i]] = 0 }
                            { sub(":", "", $1); colours++; pixels += $1
                              split($2, rgb, /[(),]/); light += $1 * (0.2126 * rgb[2] + 0.7152 * rgb[3] + 0.0722 * rgb[4])
                              for (i = 1; i <= n; i++) if (index($0, "#" w[i] " ")) c[w[i]] += $1 }
                            END { for (k in c) printf "count_%s=%d\n", k, c[k]
                                  printf "colours=%d\nlightness=%d\n", colours, pixels ? int(light * 100 / (pixels * 255)) : 0 }')"
}

# Waits until the condition (a shell expression on the counts) holds; false after PATIENCE seconds.
wait_for() {
  local condition="$1"; shift
  local until_time; until_time="$(deadline)"
  while :; do
    look "$@" && eval "$condition" && return 0
    kill -0 "$phone_pid" 2>/dev/null || fail "the phone ended"
    before "$until_time" || return 1
    pause
  done
}

titles_now() { wc -l <"$work/titles.log"; }
# Waits until a title that matches the shell pattern is logged after the first FROM lines, up to
# the moment UNTIL: sets title, title_at (when it came) and title_line (its line); false then.
title_logged() {
  local pattern="$1" from="$2" until_time="$3" line stamp text
  while :; do
    line=0
    while read -r stamp text; do
      line=$((line + 1))
      [ "$line" -gt "$from" ] || continue
      # shellcheck disable=SC2254
      case "$text" in $pattern) title="$text"; title_at="$stamp"; title_line="$line"; return 0 ;; esac
    done <"$work/titles.log"
    before "$until_time" || { title="$(tail -n 1 "$work/titles.log" | cut -d' ' -f2-)"; return 1; }
    pause
  done
}
# Whether the title bar was plain again within SECONDS of the notice logged at line FROM, at
# time AT: asked later, the log has when it came.
title_plain_within() {
  local from="$1" at="$2" seconds="$3"
  title_logged "Pomodan phone" "$from" $(( at + seconds * 1000000 + 1000000 )) &&
    [ "$title_at" -le $(( at + seconds * 1000000 )) ]
}

# The skins' colours: ocean's selected row and background, paper's background and selected row.
ocean_selected=FAD25A; ocean_back=19508C; paper_back=FAF3E0; paper_selected=A0522D; white=FFFFFF
all=("$ocean_selected" "$ocean_back" "$paper_back" "$paper_selected" "$white")

# A new phone on a display of its own, its window's titles logged as they come, and its home
# screen seen with the event log on.
start_walk() {
  start_display 1280x1400
  start_phone --device "$work/device" --new --zoom "$zoom"
  # The phone's screen sits at (50, 30) of the body, in body units times the zoom: 240x320 scaled.
  screen_x=$(( X + 50 * zoom )); screen_y=$(( Y + 30 * zoom ))
  screen_w=$(( 240 * zoom )); screen_h=$(( 320 * zoom ))
  ok "the desk window is up (${WIDTH}x${HEIGHT} at $X,$Y; the screen at $screen_x,$screen_y)"
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

  # Every title the window has, one line each: "<microseconds> <title>", as it comes (asked
  # twenty times a second: the notices stay for seconds).
  : >"$work/titles.log"
  (
    last=""
    while kill -0 "$phone_pid" 2>/dev/null; do
      title="$(xdotool getwindowname "$window" 2>/dev/null)" || title=""
      if [ -n "$title" ] && [ "$title" != "$last" ]; then
        printf '%s %s\n' "${EPOCHREALTIME//[!0-9]/}" "$title" >>"$work/titles.log"
        last="$title"
      fi
      sleep 0.05
    done
  ) &
  titles_pid=$!

  for colour in "${all[@]}"; do eval "count_$colour=0"; done
  colours=0
  key F12  # the event log, live on the phone's output
  wait_for '[ "$colours" -gt 20 ] && logged "event log on"' "${all[@]}" ||
    fail "the home screen did not appear (colours on the screen: ${colours:-none})"
  if [ "$count_FAD25A" -ne 0 ] || [ "$count_FAF3E0" -ne 0 ]; then
    fail "the home screen already shows skin colours ($count_FAD25A / $count_FAF3E0 pixels)"
  fi
  ok "the home screen shows ($colours colours, none of the skins' own)"
}

# A long press of a capture key: the phone takes it as long past 500 ms from the press's arrival
# to the release's. The launcher handles nothing in its pause after a popup (the host's 200 ms):
# a press comes once it is over, when the host has gone (shown 0) after the last popup's end.
long_press() {
  local until_time; until_time="$(deadline)"
  until awk '/ popup-end / { end = NR } / show "Dialog" "" 0$/ { hidden = NR } END { exit !(hidden >= end) }' "$work/phone.log"; do
    before "$until_time" || fail "the launcher's pause after its popup did not end"
    pause
  done
  hold "$1" 0.7
}

# ---- The soft keys' popups, a beep and a burst of presses.
walk_keys() {
  start_walk

  key F2
  wait_for '[ "$count_FAD25A" -gt 2000 ] && [ "$count_19508C" -gt 5000 ]' "${all[@]}" ||
    fail "F2: no popup in the ocean skin (selected-row pixels $count_FAD25A, background pixels $count_19508C)"
  logged 'popup 240 300 424' || fail "F2: the event log has no right popup"
  ok "F2 opens the right popup, owner drawn in the ocean skin ($count_FAD25A selected-row and $count_19508C background pixels; logged \"popup 240 300 424\")"
  selected_before=$count_FAD25A
  keep_window phone-right

  key 3
  wait_for '[ "$count_FAD25A" -gt $((selected_before + 1000)) ]' "${all[@]}" ||
    fail "3: no sub-menu with a selected entry opened (selected-row pixels $count_FAD25A, before $selected_before)"
  ok "the digit 3 opens the folder \"程序\" with its first entry selected ($count_FAD25A selected-row pixels now)"
  keep_window phone-folder

  key Return
  wait_for '[ "$count_FFFFFF" -gt $((screen_w * screen_h * 2 / 3)) ] && [ "$count_FAD25A" -lt 100 ] && logged "process-start" && logged "calc.exe"' "${all[@]}" ||
    fail "Enter: the calculator did not open (white pixels $count_FFFFFF, selected-row pixels $count_FAD25A)"
  logged 'show "Calculator" "Calculator"' || fail "Enter: the event log shows no calculator window"
  ok "Enter starts the calculator: the popup is gone and its white window fills the screen ($count_FFFFFF pixels; logged its start and show)"

  key Home
  wait_for '[ "$count_FFFFFF" -lt $((screen_w * screen_h / 3)) ]' "${all[@]}" ||
    fail "Home: the home screen did not come back (white pixels $count_FFFFFF)"
  ok "Home brings the home screen back"

  long_press F3
  wait_for '[ "$count_FAF3E0" -gt 5000 ] && [ "$count_A0522D" -gt 1000 ]' "${all[@]}" ||
    fail "holding F3: no left popup in the paper skin (background pixels $count_FAF3E0, selected-row pixels $count_A0522D)"
  logged 'popup 0 300' || fail "holding F3: the event log has no left popup"
  ok "holding Talk (F3) opens the left popup in the paper skin ($count_FAF3E0 background and $count_A0522D selected-row pixels; logged \"popup 0 300\")"
  keep_window phone-left

  key Escape
  wait_for '[ "$count_FAF3E0" -lt 100 ]' "${all[@]}" || fail "Back: the left popup stayed ($count_FAF3E0 pixels)"
  ok "Back closes the left popup"

  # The left menu's script "鸣音" (folder 4 "脚本", entry 2) beeps: a note in the title bar for a
  # moment (and a tone where there is an audio device, which Xvfb's machine need not have). The
  # walk goes on meanwhile; the note's going is checked after the burst.
  long_press F3
  wait_for '[ "$count_FAF3E0" -gt 5000 ] && [ "$count_A0522D" -gt 1000 ]' "${all[@]}" || fail "holding F3 again: no left popup"
  selected_before=$count_A0522D
  key 4
  wait_for '[ "$count_A0522D" -gt $((selected_before + 1000)) ]' "${all[@]}" ||
    fail "4: the folder \"脚本\" did not open (selected-row pixels $count_A0522D, before $selected_before)"
  local titles_before; titles_before="$(titles_now)"
  key 2
  wait_logged " beep 0" "4, 2 (鸣音): no beep in the event log"
  title_logged "Pomodan phone - beep" "$titles_before" "$(deadline)" || fail "the beep: the title bar says \"$title\""
  local beep_line=$title_line beep_at=$title_at
  ok "the script 鸣音 beeps: \"Pomodan phone - beep\" in the title bar"

  # ---- A burst of presses: the phone stays the user's.
  wait_for '[ "$count_FAF3E0" -lt 100 ]' "${all[@]}" || fail "the beep: the left popup stayed ($count_FAF3E0 pixels)"
  # Until the phone's log has been still for half a second (a slow build takes a while to work
  # through the keys): a request replayed would have shown by then, as those came every 200 ms.
  wait_quiet() {
    local until_time still_until lines now_lines
    until_time="$(deadline)"
    lines="$(wc -l <"$work/phone.log")"
    still_until=$(( $(now) + 500000 ))
    while :; do
      pause
      now_lines="$(wc -l <"$work/phone.log")"
      if [ "$now_lines" -ne "$lines" ]; then
        lines="$now_lines"
        still_until=$(( $(now) + 500000 ))
      fi
      before "$still_until" || return 0
      before "$until_time" || return 1
    done
  }
  local right_popups_before right_popups later_popups
  right_popups_before="$(logged_count 'popup 240 300 ')"
  for _ in $(seq 10); do xdotool key --delay 3 F2 Escape Home; done
  wait_quiet || fail "after a burst of presses the phone kept busy for ${patience}s (queued requests replaying?)"
  right_popups=$(( $(logged_count 'popup 240 300 ') - right_popups_before ))
  [ "$right_popups" -le 10 ] || fail "a burst of 10 F2 presses showed $right_popups right popups (requests replayed)"
  look "${all[@]}"
  if [ "$count_FAD25A" -ge 100 ]; then
    # The last F2's request can reach the launcher just after the Home pressed 3 ms later took the
    # phone home, as on the phone itself, where a request in flight is shown when it comes: that
    # popup is the user's, and Back closes it.
    key Escape
    wait_for '[ "$count_FAD25A" -lt 100 ]' "${all[@]}" ||
      fail "after a burst of presses a popup stayed open and Back did not close it ($count_FAD25A pixels)"
  fi
  key F2
  wait_for '[ "$count_FAD25A" -gt 2000 ]' "${all[@]}" || fail "after a burst of presses F2 opened no popup"
  key Escape
  wait_for '[ "$count_FAD25A" -lt 100 ]' "${all[@]}" || fail "after a burst of presses Back did not close the popup"
  # Since the burst: its popups and this F2's, no more (none replayed late).
  later_popups=$(( $(logged_count 'popup 240 300 ') - right_popups_before - right_popups ))
  [ "$later_popups" -eq 1 ] || fail "after a burst of presses F2 showed $later_popups right popups, not 1 (requests replayed)"
  ok "a burst of F2, Back and Home leaves the phone responsive ($right_popups popups for 10 presses, no replays; F2 then opens and Back closes the popup)"

  title_plain_within "$beep_line" "$beep_at" 10 ||
    fail "the beep: its note is still in the title bar 10 s after it came (\"$title\")"
  ok "the beep's note went from the title bar after $(( (title_at - beep_at) / 100000 ))00 ms"
}

# ---- F11, Home and the backlight, and naming a shortcut with the computer's keyboard: in the
# editor's 添加快捷方式 letters, space, punctuation and Chinese (what the desktop's input method
# composes comes as the same text) type into the field, the digits stay the keypad's
# (multi-tap), and the entry lands in default.menu.
walk_editor() {
  start_walk

  # F11: a picture in the phone's current folder, said in the title bar, which is plain again
  # soon after; the walk goes on meanwhile, and the notice's going is checked at its end.
  local titles_before; titles_before="$(titles_now)"
  key F11
  title_logged "Pomodan phone - screenshot saved as pomodan-*.png" "$titles_before" "$(deadline)" ||
    fail "F11: the title bar says \"$title\""
  local picture="${title#Pomodan phone - screenshot saved as }"
  [ -s "$work/$picture" ] || fail "F11: no $picture in the phone's current folder"
  local screenshot_line=$title_line screenshot_at=$title_at
  ok "F11 saves $picture in the phone's folder and says so in the title bar"

  # ---- Home and the backlight: the phone stays the user's.
  key F2
  wait_for '[ "$count_FAD25A" -gt 2000 ]' "${all[@]}" || fail "F2 before Home: no right popup ($count_FAD25A pixels)"
  # shellcheck disable=SC2034  # read by the condition that wait_for evaluates
  ends_before="$(logged_count popup-end)"
  key Home
  wait_for '[ "$count_FAD25A" -lt 100 ] && [ "$(logged_count popup-end)" -gt "$ends_before" ]' "${all[@]}" ||
    fail "Home: the popup stayed open (selected-row pixels $count_FAD25A)"
  ok "Home ends the open popup and goes home (logged its popup-end)"

  bright="$lightness"
  long_press F3
  wait_for '[ "$count_A0522D" -gt 1000 ]' "${all[@]}" || fail "holding F3 for the backlight tool: no left popup"
  for _ in 1 2 3 4; do key Down; done  # 便笺, 计算器, 浏览器, 脚本, then 切换背光
  key Return
  wait_for '[ "$lightness" -lt $((bright / 2)) ] && logged "backlight 3"' "${all[@]}" ||
    fail "the backlight tool: the screen did not go dark (brightness $lightness, before $bright)"
  ok "the backlight tool darkens the screen (brightness $lightness of $bright)"
  key Down
  wait_for '[ "$lightness" -ge $((bright * 9 / 10)) ] && logged "backlight 0"' "${all[@]}" ||
    fail "a key after the backlight tool: the screen stayed dark (brightness $lightness, before $bright)"
  ok "a key press lights the screen again (brightness $lightness; logged \"backlight 0\")"

  key Home

  local menu_file="$work/device/files/Program Files/Pomodan/default.menu"
  # Whether default.menu holds TEXT, which it keeps in UTF-16.
  menu_has() {
    local want
    want="$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n')"
    od -An -tx1 "$menu_file" 2>/dev/null | tr -d ' \n' | grep -q "$want"
  }
  key F2
  wait_for '[ "$count_FAD25A" -gt 2000 ]' "${all[@]}" || fail "F2 for the editor: no right popup"
  key 8  # Pomodan编辑界面
  wait_logged 'show "Dialog" "Pomodan" ' "8 in the right menu: the editor did not open"
  local highlight=316AC5  # the selected row of the tree, and of a soft key's menu
  look "$highlight"
  local highlight_before=$count_316AC5
  # Down selects the right menu's root; pressed again while the editor is still taking the focus
  # (a Down that came too early is lost: none shows within a second), it selects the first
  # entry: the shortcut goes into the right menu either way.
  local until_time down_until
  until_time="$(deadline)"
  while :; do
    key Down
    down_until=$(( $(now) + 1000000 ))
    while look "$highlight" && [ "$count_316AC5" -le $((highlight_before + 500)) ] && before "$down_until"; do
      pause
    done
    [ "$count_316AC5" -gt $((highlight_before + 500)) ] && break
    before "$until_time" ||
      fail "Down in the editor: no entry of the tree selected (selected-row pixels $count_316AC5, before $highlight_before)"
  done
  highlight_before=$count_316AC5
  key F2    # 编辑
  wait_for '[ "$count_316AC5" -gt $((highlight_before + 3000)) ]' "$highlight" ||
    fail "F2 in the editor: its 编辑 menu did not open (selected-row pixels $count_316AC5, before $highlight_before)"
  key Return  # 添加快捷方式
  wait_logged 'show "Dialog" "添加快捷方式"' "编辑 → Enter: the item editor did not open"
  # xdotool types a character the keyboard lacks by mapping it onto a spare key for a moment; a
  # desk slower than that (a sanitizer's, under load) finds the key mapped back and gets nothing.
  # Those characters go slowly.
  xdotool type --delay 40 "My notes "
  xdotool type --delay 300 "便笺"
  key Down
  xdotool type --delay 40 '\Windows\notes.exe'
  key Down; key Down  # past the "..." button to the arguments

  # The multi-tap letters are seen on the screen below the phone's title bar (its clock changes
  # by itself): each press shows (the picture changes, and stays so for a look), and a letter's
  # closing is its underline going (fewer black pixels than while it was open). The keypad's 2
  # in a text field: 2 2 2 is c, a pause, 2 is a, a pause, 2 2 is b.
  field_area="${screen_w}x$(( screen_h - 30 * zoom ))+${screen_x}+$(( screen_y + 30 * zoom ))"
  look_field() { look_in "$field_area" 000000; }
  # Waits until the picture differs from the one shown before ($shown) and stays so for a look,
  # and the condition holds; sets shown.
  wait_shown() {
    local condition="$1" what="$2" until_time last=""
    until_time="$(deadline)"
    while :; do
      if look_field && [ "$histogram" != "$shown" ]; then
        [ "$histogram" = "$last" ] && eval "$condition" && { shown="$histogram"; shown_at="$(now)"; return 0; }
        last="$histogram"
      else
        last=""
      fi
      kill -0 "$phone_pid" 2>/dev/null || fail "the phone ended"
      before "$until_time" || fail "$what"
      pause
    done
  }
  # The keys before are through once the picture stays the same for three looks.
  local same=0
  until_time="$(deadline)"
  look_field; shown="$histogram"
  while [ "$same" -lt 2 ]; do
    pause
    look_field
    if [ "$histogram" = "$shown" ]; then same=$((same + 1)); else shown="$histogram"; same=0; fi
    before "$until_time" || fail "the item editor kept changing for ${patience}s"
  done
  key minus
  wait_shown true "- in the arguments: nothing changed on the screen"
  tap() {
    key 2
    wait_shown true "2 in the arguments: nothing changed on the screen"
  }
  # The letter closes a second after its last press: seen within two.
  closes() {
    local open_black=$count_000000 open_at=$shown_at
    wait_shown '[ "$count_000000" -lt "$open_black" ]' "the multi-tap letter did not close (black pixels $count_000000, while open $open_black)"
    [ $(( shown_at - open_at )) -le 2000000 ] ||
      fail "the multi-tap letter closed $(( (shown_at - open_at) / 1000 )) ms after it showed, not about a second"
  }
  tap; tap; tap; closes
  tap; closes
  tap; tap
  key F1  # 确定
  until_time="$(deadline)"
  until menu_has "My notes 便笺" && menu_has '\Windows\notes.exe' && menu_has "-cab"; do
    before "$until_time" ||
      fail "the shortcut typed on the keyboard is not in default.menu (caption $(menu_has "My notes 便笺" && echo found || echo missing), target $(menu_has '\Windows\notes.exe' && echo found || echo missing), arguments $(menu_has "-cab" && echo found || echo missing))"
    pause
  done
  ok "the keyboard names a shortcut in the item editor (\"My notes 便笺\", \\Windows\\notes.exe) and the keypad multi-taps its arguments (-cab): all in default.menu"

  title_plain_within "$screenshot_line" "$screenshot_at" 10 ||
    fail "F11: the notice is still in the title bar 10 s after it came (\"$title\")"
  ok "F11's notice went from the title bar after $(( (title_at - screenshot_at) / 100000 ))00 ms"
}

# The editor's walk runs beside, in a folder of its own; its lines come after this walk's.
mkdir -p "$work/editor"
(
  work="$work/editor"
  xvfb_pid="" phone_pid="" titles_pid=""
  trap 'stop "$titles_pid"; stop "$phone_pid"; stop "$xvfb_pid"' EXIT
  trap 'exit 1' INT TERM
  walk_editor
) >"$work/editor/walk.log" 2>&1 &
editor_pid=$!
walk_keys
stop "$titles_pid"; titles_pid=""
editor_status=0
wait "$editor_pid" || editor_status=$?
editor_pid=""
echo "---- the second phone: F11, Home and the backlight, the editor"
cat "$work/editor/walk.log"
[ "$editor_status" = 0 ] || exit 1

echo "desk_end_to_end: all checks passed"
exit 0
