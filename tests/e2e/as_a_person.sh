#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Uses the real filorda binary as a person would: starts a virtual X server (with a window manager
# and another program where the scenario needs them), runs the program in a directory of files,
# types and clicks, and checks what happens on disk and on screen.
# Usage: as_a_person.sh SCENARIO FILORDA SCREENSHOT_DIR
#   rename about empty         the main road, the About window, an empty directory
#   slow                       a batch slowed to 25 ms a rename: the window lives meanwhile
#   close                      the window manager's close on each window
#   focus                      the program beside another one that has the keyboard
#   start_places               a start directory that cannot be listed, one that was deleted
#   open_folder                the desktop entry's command line, and /E DIRECTORY
#   interrupted                a batch killed at its third rename, finished by the next start in
#                              the work window
#   locked_start               an ordinary user (useradd, runuser) started where it cannot list
#   slow_listing               directory reads slowed to 200 ms each, 12,000 files
#   follows_disk               files added and deleted while the main window shows the directory
#   screen_reader              the windows through AT-SPI, as a screen reader sees them, and the
#                              directory list walked with the keyboard
#   twice_the_scale            the windows on a screen of twice the density (QT_SCALE_FACTOR=2)
# The scenarios of this program's daily use run under a window manager with another program
# beside, and check the texts the user reads through AT-SPI (tests/e2e/screen_reader.py).
# With KEEP_WORK=1 the temporary directory and the program's log are kept for a look afterwards.
set -u

fail() {
  echo "FAIL: $*" >&2
  [ -s "${work:-/nonexistent}/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
  exit 1
}

scenario=$1
filorda=$(realpath "$2")
screenshots=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# The main window's caption carries the program's version, which CTest gives.
main_caption="Filorda v${FILORDA_VERSION:?CTest gives the version of the program}"

needed=(Xvfb dbus-daemon xdotool import convert compare xdpyinfo xprop xwininfo)
case "$scenario" in
  slow) needed+=(openbox wmctrl strace) ;;
  interrupted) needed+=(strace) ;;
  close) needed+=(openbox wmctrl) ;;
  focus) needed+=(openbox xev) ;;
  start_places) needed+=(setpriv openbox wmctrl xev /usr/bin/python3) ;;
  locked_start) needed+=(useradd userdel runuser openbox wmctrl xev /usr/bin/python3) ;;
  slow_listing) needed+=(strace openbox wmctrl xev /usr/bin/python3) ;;
  follows_disk | screen_reader) needed+=(openbox wmctrl xev /usr/bin/python3) ;;
  twice_the_scale) needed+=(openbox wmctrl xev) ;;
esac
for tool in "${needed[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed; scenario $scenario needs ${needed[*]}" \
      "(Debian: xvfb xdotool imagemagick x11-utils openbox wmctrl strace util-linux)"
    exit 77
  fi
done

work=$(mktemp -d)
server_pid=
bus_pid=
user_bus_pid=
manager_pid=
program_pid=
other_pid=
# A process that does not end when asked (a tracer in the middle of a delayed system call) is
# killed after two seconds.
stop_process() {
  kill "$1" 2>/dev/null || return 0
  (sleep 2 && kill -KILL "$1") 2>/dev/null &
  local killer=$!
  wait "$1" 2>/dev/null
  kill "$killer" 2>/dev/null
  wait "$killer" 2>/dev/null
}
cleanup() {
  local pid
  for pid in "$program_pid" "$other_pid" "$manager_pid" "$user_bus_pid" "$bus_pid" "$server_pid"; do
    [ -n "$pid" ] && stop_process "$pid"
  done
  [ -n "${KEEP_WORK:-}" ] && echo "work dir kept: $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT
# A test runner that gives up on the scenario stops it with a signal: clean up then too.
trap "exit 143" TERM INT

# The server picks a free display itself, so that scenarios running side by side never share one.
# It does not reset when its last client goes (xdpyinfo below): a reset refuses the program that
# connects just then.
start_server() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  server_pid=$!
  local tries
  for tries in $(seq 200); do
    if [ -s "$work/display" ]; then
      export DISPLAY=":$(head -n 1 "$work/display")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "no virtual X server could be started: $(cat "$work/xvfb.log")"
}

# A session bus of the test's own, as every desktop session has: without one, the program's first
# word to a screen reader would autolaunch a bus that outlives the test.
start_session_bus() {
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
    3>"$work/bus-address" 4>"$work/bus-pid" || fail "no session bus could be started"
  bus_pid=$(head -n 1 "$work/bus-pid")
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
}

# A window manager, for the scenarios where closing, focus or stacking matter.
start_window_manager() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  manager_pid=$!
  local tries
  for tries in $(seq 200); do
    wmctrl -m >/dev/null 2>&1 && return 0
    kill -0 "$manager_pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "the window manager did not start: $(cat "$work/openbox.log")"
}

# Another program on the screen beside this one, as on any desktop: the window manager stacks the
# two and gives the keyboard to one of them.
start_other_program() {
  xev -name "Another program" -geometry 400x300+0+0 >"$work/xev.log" 2>&1 &
  other_pid=$!
  wait_window "Another program" >/dev/null || exit 1
}

# The desktop of daily use: another program beside the program, and a window manager. The other
# program comes first: openbox may leave unshown a window mapped while it starts, and the window
# it frames tells that its start is over.
start_desktop() {
  start_other_program
  start_window_manager
  local tries
  for tries in $(seq 200); do
    wmctrl -l 2>/dev/null | grep -q "Another program\$" && return 0
    sleep 0.05
  done
  fail "the window manager did not take the other program's window: $(wmctrl -l)"
}

# The program's windows and controls offer themselves to a screen reader, on the session bus.
accessible=(env QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
# How the screen reader's view is asked (the scenario of another user asks as that user).
reader=(/usr/bin/python3 "$source_dir/tests/e2e/screen_reader.py")

need_screen_reader() {
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "SKIP: /usr/bin/python3 has no pyatspi (Debian: python3-pyatspi at-spi2-core)"; exit 77; }
}

# Asks what a screen reader reads (screen_reader.py COMMAND ARGUMENTS); fails with its answer.
screen_reader() {
  "${reader[@]}" "$@" 2>"$work/reader.log" || fail "$(cat "$work/reader.log")"
}

# Waits until a visible window of exactly this name exists and prints its id. Fails at once when the
# program is gone, and after 20 s when it shows nothing.
wait_window() {
  local tries id
  for tries in $(seq 400); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    if [ -n "$program_pid" ] && ! kill -0 "$program_pid" 2>/dev/null; then
      fail "the program ended before a window \"$1\" showed"
    fi
    sleep 0.05
  done
  fail "no window \"$1\" showed within 20 s (is the program using the X11 display $DISPLAY?)"
}

window_size() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH/ {w=$2} /^HEIGHT/ {h=$2} END {print w "x" h}'
}

# Waits until no visible window of this name is left.
wait_gone() {
  local tries
  for tries in $(seq 200); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "window \"$1\" is still shown"
}

# Takes the screenshot again until it differs from an earlier one: the window has drawn the change.
screenshot_changed() {
  local tries
  for tries in $(seq 100); do
    screenshot "$1" "$2"
    [ "$(compare -metric AE "$screenshots/$2.png" "$screenshots/$3.png" null: 2>&1)" != 0 ] && return 0
    sleep 0.05
  done
  fail "screenshot $2 shows no change"
}

# Saves the screen area of a window as PNG, once the window has painted something.
screenshot() {
  mkdir -p "$screenshots"
  local file="$screenshots/$2.png" area tries
  # The position on the screen, also under a window manager that puts the window into its frame.
  area=$(xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
    /Width/ {w=$2} /Height/ {h=$2} END {gsub(/ /, "", x); gsub(/ /, "", y); gsub(/ /, "", w);
    gsub(/ /, "", h); print w "x" h "+" x "+" y}')
  for tries in $(seq 100); do
    import -window root -crop "$area" "$file" || fail "no screenshot $2"
    [ "$(convert "$file" -format '%[max]' info:)" != 0 ] && return 0
    sleep 0.05
  done
  fail "the window of screenshot $2 stayed black"
}

make_photos() {
  mkdir "$work/Photos"
  printf 'one' >"$work/Photos/a.txt"
  printf 'two' >"$work/Photos/b.gif"
  printf 'three' >"$work/Photos/c.jpg"
}

# The directory list starts at the current directory.
start_program() {
  start_program_in "$work/Photos" "$filorda" "$@"
}

# Runs the command in the directory on this X server, whatever the session around the test is (a
# Wayland session, another platform chosen in the environment).
start_program_in() {
  local directory=$1
  shift
  (cd "$directory" && exec env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@") >"$work/program.log" 2>&1 &
  program_pid=$!
}

wait_exit_code() {
  local tries
  for tries in $(seq "${1:-200}"); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid"
      local code=$?
      program_pid=
      return $code
    fi
    sleep 0.05
  done
  fail "the program did not end"
}

expect_files() {
  expect_files_in "$work/Photos" "$@"
}

# The batch runs beside the window: the files may still be on their way when the window shows.
expect_files_in() {
  local directory=$1 name tries
  shift
  for name in "$@"; do
    for tries in $(seq 100); do
      [ -e "$directory/$name" ] && break
      sleep 0.05
    done
    [ -e "$directory/$name" ] || fail "$name was not made; $directory holds: $(ls "$directory")"
  done
}

expect_exit_code_zero() {
  wait_exit_code "${2:-200}"
  local code=$?
  [ "$code" -eq 0 ] || fail "$1 ended the program with code $code"
}

# The _MOTIF_WM_HINTS functions a window asks the window manager for: neither close (0x20),
# minimise (0x8) nor maximise (0x10), as the windows have no such caption buttons.
expect_no_caption_button_functions() {
  local hints functions
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS)
  functions=$(echo "$hints" | sed -n 's/.*= *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\).*/\1 \2/p')
  read -r flags value <<<"$functions"
  [ -n "$flags" ] || fail "window $2 has no _MOTIF_WM_HINTS: $hints"
  # Without the functions flag (0x1) every function is offered.
  [ $((flags & 1)) -eq 1 ] && [ $((value & 0x39)) -eq 0 ] ||
    fail "window $2 offers caption button functions: $hints"
}

# Waits until the main window is shown alone, after the About window's first second, and has the
# keyboard focus.
wait_main_window() {
  local main
  main=$(wait_window "$main_caption") || exit 1
  wait_gone "About"
  xdotool windowfocus --sync "$main"
  echo "$main"
}

click_exit_button() {
  xdotool mousemove --window "$1" 428 20 click 1
  expect_exit_code_zero "the exit button"
}

rename_scenario() {
  make_photos
  start_program
  local main
  main=$(wait_main_window) || exit 1
  # Click into the prefix edit, replace its text and start the batch with the accelerator.
  xdotool mousemove --window "$main" 140 194 click 1
  screenshot "$main" before-typing
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "PHOTO"
  screenshot_changed "$main" main-window before-typing
  xdotool key --clearmodifiers alt+r
  local travail
  travail=$(wait_window "Travail") || exit 1
  expect_files PHOTO1.txt PHOTO2.gif PHOTO3.jpg
  screenshot "$travail" work-window
  xdotool windowfocus --sync "$travail"
  xdotool key --clearmodifiers alt+q
  expect_exit_code_zero "\"&Quitter\""
}

# Watches from the program's start which of its windows the screen shows first: the About window
# alone, the main window only half a second later.
first_shown() {
  local tries shown
  for tries in $(seq 1000); do
    shown=$(xdotool search --onlyvisible --name "^(About|$main_caption)\$" getwindowname %@ 2>/dev/null)
    [ -n "$shown" ] && { echo "$shown" | sort -u | paste -sd+; return 0; }
    sleep 0.01
  done
}

about_scenario() {
  make_photos
  start_program /E
  local shown
  shown=$(first_shown)
  [ "$shown" = "About" ] || fail "the screen first showed \"$shown\", not the About window alone"
  local about
  about=$(wait_window "About") || exit 1
  [ "$(window_size "$about")" = "329x140" ] || fail "the About window is $(window_size "$about")"
  xprop -id "$about" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x1, 0x0' ||
    fail "the About window has a frame: $(xprop -id "$about" _MOTIF_WM_HINTS)"
  screenshot "$about" about-window
  local main
  main=$(wait_main_window) || exit 1
  screenshot "$main" main-window-english
  click_exit_button "$main"
  expect_files a.txt b.gif c.jpg
}

# Waits for the error box, saves its screenshot under this name, and answers it with Enter. With a
# text, a screen reader must read it in the box first. A box of the program's start shows while the
# About window, which stays on top, covers it for its first second: the screenshot waits for that.
answer_error_box() {
  local box
  box=$(wait_window "Erreur") || exit 1
  wait_gone "About"
  screenshot "$box" "$1"
  [ $# -lt 2 ] || screen_reader reads "Erreur" "$2"
  xdotool windowfocus --sync "$box"
  xdotool key --clearmodifiers Return
  wait_gone "Erreur"
}

# A directory without files: the rename button answers with the error box, Enter closes it, and
# the main window stays.
empty_scenario() {
  mkdir "$work/Photos"
  start_program
  local main
  main=$(wait_main_window) || exit 1
  xdotool key --clearmodifiers alt+r
  answer_error_box empty-directory-box
  xdotool search --onlyvisible --name "^Travail\$" >/dev/null && fail "the work window opened"
  xdotool search --onlyvisible --name "^$main_caption\$" >/dev/null || fail "the main window went"
  click_exit_button "$main"
}

# How many files of the directory bear a new name.
renamed_count() {
  find "$1" -maxdepth 1 -name 'DATA*' | wc -l
}

# A batch on a slow medium: every rename takes 25 ms (strace delays the system call), 160 files.
# While it runs the work window lives: its icon plays (screenshots differ), the main window stays
# hidden, and a close request waits for the end; then the program stops with every file renamed.
slow_scenario() {
  mkdir "$work/Photos"
  local file
  for file in $(seq -w 1 160); do printf 'x' >"$work/Photos/photo-$file.jpg"; done
  start_window_manager
  # A sanitizer's leak check cannot work under a tracer such as strace.
  start_program_in "$work/Photos" env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq --seccomp-bpf -o "$work/strace.log" \
    -e trace=renameat2 -e inject=renameat2:delay_enter=25000 "$filorda"
  local main travail
  main=$(wait_main_window) || exit 1
  xdotool key --clearmodifiers alt+r
  travail=$(wait_window "Travail") || exit 1
  local shot=0 changed=0 lines_seen=0 previous="" count
  while [ "$(renamed_count "$work/Photos")" -lt 120 ] && [ "$shot" -lt 40 ]; do
    shot=$((shot + 1))
    screenshot "$travail" "slow-batch-$shot"
    count=$(renamed_count "$work/Photos")
    [ "$count" -lt 160 ] || break
    xdotool search --onlyvisible --name "^$main_caption\$" >/dev/null &&
      fail "the main window showed during the batch"
    if [ -n "$previous" ] &&
      [ "$(compare -metric AE "$screenshots/$previous.png" "$screenshots/slow-batch-$shot.png" null: 2>&1)" != 0 ]; then
      changed=$((changed + 1))
    fi
    # The log, 56,32 to 361,105 in the window: anything darker than its white background is text.
    [ "$(convert "$screenshots/slow-batch-$shot.png" +repage -crop 300x70+58+34 -negate -format '%[max]' info:)" != 0 ] &&
      lines_seen=$((lines_seen + 1))
    previous=slow-batch-$shot
    sleep 0.2
  done
  [ "$shot" -ge 3 ] || fail "the batch was over before the window could be watched ($shot screenshots)"
  [ "$changed" -ge 2 ] || fail "the work window did not change during the batch ($changed changes in $shot screenshots)"
  echo "during the batch: $shot screenshots, $changed changes, log lines seen in $lines_seen"
  [ "$lines_seen" -ge 1 ] || fail "the log showed no line before the batch ended"
  # The window manager's close while the batch runs: the window stays until the batch is done.
  [ "$(renamed_count "$work/Photos")" -lt 160 ] || fail "the batch ended before the close request"
  wmctrl -c "Travail"
  sleep 0.3
  [ "$(renamed_count "$work/Photos")" -lt 160 ] &&
    { xdotool search --onlyvisible --name "^Travail\$" >/dev/null || fail "the work window went before the batch ended"; }
  expect_exit_code_zero "a close request during the batch" 600
  [ "$(renamed_count "$work/Photos")" -eq 160 ] ||
    fail "the batch was cut short: $(renamed_count "$work/Photos") of 160 files renamed"
}

# The window manager's close on each window: no window offers it, and when it comes all the same
# (wmctrl -c, Alt+F4) it ends the program as the program's own buttons do, never leaving it running
# without a window.
close_scenario() {
  make_photos
  start_window_manager
  start_program
  local main travail
  main=$(wait_main_window) || exit 1
  expect_no_caption_button_functions "$main" "$main_caption"
  wmctrl -c "$main_caption"
  expect_exit_code_zero "closing the main window"
  expect_files a.txt b.gif c.jpg

  start_program
  main=$(wait_main_window) || exit 1
  xdotool key --clearmodifiers alt+r
  travail=$(wait_window "Travail") || exit 1
  expect_files DATA1.txt DATA2.gif DATA3.jpg
  expect_no_caption_button_functions "$travail" "Travail"
  screenshot "$travail" work-window-under-openbox
  xdotool windowfocus --sync "$travail"
  xdotool key --clearmodifiers alt+F4
  expect_exit_code_zero "Alt+F4 on the work window"

  # The window class is the one the desktop entry names, so that docks match the window to it.
  start_program
  main=$(wait_main_window) || exit 1
  local class
  class=$(sed -n 's/^StartupWMClass=//p' "$source_dir/assets/filorda.desktop")
  [ -n "$class" ] || fail "the desktop entry names no StartupWMClass"
  xprop -id "$main" WM_CLASS | grep -q ", \"$class\"\$" ||
    fail "$(xprop -id "$main" WM_CLASS) is not the desktop entry's \"$class\""
  # A window destroyed outright, without a close request: the program ends all the same.
  xdotool windowclose "$main"
  expect_exit_code_zero "the main window destroyed"
}

# Another program has the keyboard while the About window's Timer2 brings the main window forward
# every 500 ms: every key typed reaches that program, and the main window's settings are untouched.
focus_scenario() {
  make_photos
  start_window_manager
  start_program
  local main other
  main=$(wait_main_window) || exit 1
  start_other_program
  other=$(wait_window "Another program") || exit 1
  xdotool windowactivate --sync "$other"
  local typed=abcdefghijklmnopqrstuvwxyz
  xdotool type --delay 80 "$typed"
  sleep 0.6
  screenshot_root beside-another-program
  [ "$(xdotool getactivewindow)" = "$other" ] ||
    fail "the keyboard went to $(xdotool getactivewindow getwindowname) while the other program was typed into"
  local received
  received=$(grep -o 'keysym 0x[0-9a-f]*, [a-z])' "$work/xev.log" | sed 's/.*, \(.\))/\1/' | uniq | tr -d '\n')
  [ "$received" = "$typed" ] || fail "the other program received \"$received\" of \"$typed\""
  # Had a key reached the main window, its prefix or its directory would show it.
  xdotool windowactivate --sync "$main"
  xdotool key --clearmodifiers alt+r
  wait_window "Travail" >/dev/null || exit 1
  expect_files DATA1.txt DATA2.gif DATA3.jpg
}

# Saves the whole screen as PNG.
screenshot_root() {
  mkdir -p "$screenshots"
  import -window root "$screenshots/$1.png" || fail "no screenshot $1"
}

# Started where it may enter but not list (an ordinary user in a directory with mode 311): a box
# says why, and the directory stays the one shown. Started in a directory deleted meanwhile: the box
# names the nearest parent, which the program shows and works in.
start_places_scenario() {
  need_screen_reader
  start_desktop
  # An ordinary user needs to reach the program and the directories.
  chmod 755 "$work"
  cp "$filorda" "$work/filorda"
  mkdir -p "$work/shared/locked"
  chmod 311 "$work/shared/locked"
  start_program_in "$work/shared/locked" setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$work/shared" "$work/filorda"
  local main
  answer_error_box unlistable-start-box
  main=$(wait_main_window) || exit 1
  screenshot "$main" unlistable-start-main-window
  click_exit_button "$main"

  make_photos
  mkdir "$work/Photos/gone"
  start_program_in "$work/Photos/gone" "${accessible[@]}" sh -c 'rmdir "$PWD" && exec "$0"' "$filorda"
  answer_error_box deleted-start-box "$work/Photos/gone : Fichier introuvable
Répertoire affiché : $work/Photos"
  main=$(wait_main_window) || exit 1
  screen_reader names "$main_caption" "$work/Photos"
  xdotool key --clearmodifiers alt+r
  wait_window "Travail" >/dev/null || exit 1
  expect_files DATA1.txt DATA2.gif DATA3.jpg
}

# A file manager's "Open with": the desktop entry's command with the folder for %f, started
# elsewhere; then "filorda /E DIRECTORY" starts in English in that directory.
open_folder_scenario() {
  make_photos
  local command
  command=$(sed -n 's/^Exec=//p' "$source_dir/assets/filorda.desktop")
  [[ "$command" == "filorda %f" ]] || fail "the desktop entry runs \"$command\", not \"filorda %f\""
  start_program_in / "$filorda" "$work/Photos"
  local main travail
  main=$(wait_main_window) || exit 1
  xdotool key --clearmodifiers alt+r
  travail=$(wait_window "Travail") || exit 1
  expect_files DATA1.txt DATA2.gif DATA3.jpg
  xdotool windowfocus --sync "$travail"
  xdotool key --clearmodifiers alt+q
  expect_exit_code_zero "\"&Quitter\""

  mkdir "$work/Others"
  printf 'x' >"$work/Others/z.png"
  start_program_in / "$filorda" /E "$work/Others"
  main=$(wait_main_window) || exit 1
  xdotool key --clearmodifiers alt+r
  travail=$(wait_window "Travail") || exit 1
  expect_files_in "$work/Others" DATA1.png
  screenshot "$travail" work-window-english
  xdotool windowfocus --sync "$travail"
  xdotool key --clearmodifiers alt+e
  expect_exit_code_zero "\"&Exit\""
}

# A batch cut short: the program is killed at its third rename (a forced quit, a power cut). Started
# again on that directory, the work window finishes the batch as it runs any, its log shown, before
# the main window lists the files; the list and the disk show the names one uninterrupted run gives.
interrupted_scenario() {
  mkdir "$work/Photos"
  local file
  for file in $(seq -w 1 12); do printf '%s' "$file" >"$work/Photos/photo-$file.jpg"; done
  start_program_in "$work/Photos" strace -f -qq -o /dev/null \
    -e inject=renameat2:signal=SIGKILL:when=3 "$filorda"
  local main
  main=$(wait_main_window) || exit 1
  xdotool key --clearmodifiers alt+r
  wait_exit_code
  [ -e "$work/Photos/.filorda-journal" ] || fail "the killed batch left no journal"
  start_program
  local travail
  travail=$(wait_window "Travail") || fail "no work window finishes the batch left"
  for file in $(seq 1 12); do
    expect_files "DATA$file.jpg"
    [ "$(cat "$work/Photos/DATA$file.jpg")" = "$(printf '%02d' "$file")" ] ||
      fail "DATA$file.jpg does not hold photo-$(printf '%02d' "$file").jpg; the directory holds: $(ls -a "$work/Photos")"
  done
  wait_gone_file "$work/Photos/.filorda-journal"
  xdotool search --onlyvisible --name "^$main_caption\$" >/dev/null &&
    fail "the main window showed the directory before the batch left was finished"
  screenshot "$travail" interrupted-batch-finished-log
  xdotool windowfocus --sync "$travail"
  xdotool key --clearmodifiers alt+r
  main=$(wait_window "$main_caption") || exit 1
  wait_gone "Travail"
  sleep 0.3
  screenshot "$main" interrupted-batch-finished
  click_exit_button "$main"
}

wait_gone_file() {
  local tries
  for tries in $(seq 100); do
    [ -e "$1" ] || return 0
    sleep 0.05
  done
  fail "$1 is still there"
}

# A session bus of the user's own, for the program and the screen reader that user runs: a bus
# takes only its own user's programs.
start_user_session_bus() {
  runuser -u "$1" -- dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
    3>"$work/user-bus-address" 4>"$work/user-bus-pid" || fail "no session bus could be started for $1"
  user_bus_pid=$(head -n 1 "$work/user-bus-pid")
  user_bus=$(head -n 1 "$work/user-bus-address")
}

# The test's user goes once nothing of it runs any more: the screen reader's bus ends with its
# session bus, a moment later.
remove_user() {
  local tries
  for tries in $(seq 50); do
    pgrep -u "$1" >/dev/null || break
    sleep 0.1
  done
  userdel "$1"
}

# An ordinary user starts the program in a directory it may enter but not list (mode 311), below one
# of its own with files: the box names the locked directory, which stays the one shown with nothing
# listed, and the rename button finds no file there; the files around it keep their names.
locked_start_scenario() {
  need_screen_reader
  local user=filorda-e2e-user created=
  if ! id "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" || fail "useradd failed"
    created=1
  fi
  # shellcheck disable=SC2064
  [ -n "$created" ] && trap "cleanup; remove_user $user" EXIT
  chmod 755 "$work"
  cp "$filorda" "$work/filorda"
  cp "$source_dir/tests/e2e/screen_reader.py" "$work/screen_reader.py"
  mkdir -p "$work/shared/locked" "$work/home"
  for file in report.odt budget.ods notes.txt; do printf 'x' >"$work/shared/$file"; done
  chown -R "$user" "$work/shared" "$work/home"
  chmod 311 "$work/shared/locked"
  start_desktop
  start_user_session_bus "$user"
  local as_user=(runuser -u "$user" -- env HOME="$work/home" DISPLAY="$DISPLAY"
    DBUS_SESSION_BUS_ADDRESS="$user_bus")
  reader=("${as_user[@]}" /usr/bin/python3 "$work/screen_reader.py")
  start_program_in "$work/shared/locked" "${as_user[@]}" "${accessible[@]}" "$work/filorda"
  wait_window "Erreur" >/dev/null || exit 1
  screen_reader reads "Erreur" "$work/shared/locked : Accès au fichier refusé"
  # The box names no other directory: none is shown instead.
  screen_reader no_longer "Erreur" "Répertoire affiché"
  answer_error_box locked-start-box
  local main
  main=$(wait_main_window) || exit 1
  screenshot "$main" locked-start-main-window
  screen_reader names "$main_caption" "$work/shared/locked"
  screen_reader no_longer "$main_caption" "report.odt"
  xdotool key --clearmodifiers alt+r
  answer_error_box locked-start-nothing-to-rename "Désolé, il n'y a pas de fichiers"
  xdotool search --onlyvisible --name "^Travail\$" >/dev/null && fail "the work window opened"
  expect_files_in "$work/shared" report.odt budget.ods notes.txt
  [ -z "$(find "$work/shared" -name 'DATA*')" ] || fail "files were renamed: $(ls "$work/shared")"
  click_exit_button "$main"
}

# Every directory read takes 200 ms (a network share, a disk waking up), 12,000 files: the About
# window shows at once, the main window after it says that its file list is being read, the rename
# button refuses the half-read list, and once read the batch renames every file.
slow_listing_scenario() {
  need_screen_reader
  mkdir "$work/Photos"
  (cd "$work/Photos" && seq -f 'photo-%05g.jpg' 1 12000 | xargs touch)
  start_desktop
  local started=$SECONDS
  start_program_in "$work/Photos" env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "${accessible[@]}" strace -f -qq --seccomp-bpf -o /dev/null -e trace=getdents64 \
    -e inject=getdents64:delay_enter=200000 "$filorda"
  wait_window "About" >/dev/null || exit 1
  [ $((SECONDS - started)) -le 3 ] || fail "the About window took $((SECONDS - started)) s to show"
  local main
  main=$(wait_main_window) || exit 1
  screenshot "$main" slow-listing-being-read
  screen_reader reads "$main_caption" "Lecture du répertoire…"
  xdotool key --clearmodifiers alt+r
  local box
  box=$(wait_window "Information") || fail "the rename button did not refuse the half-read list"
  screenshot "$box" slow-listing-refused
  screen_reader reads "Information" "Patience : la liste des fichiers est en cours de lecture."
  xdotool windowfocus --sync "$box"
  xdotool key --clearmodifiers Return
  wait_gone "Information"
  [ -z "$(find "$work/Photos" -name 'DATA*' | head -n 1)" ] || fail "a half-read list was renamed"
  # Once read, the list holds every file: the batch leaves no photo with its old name.
  local tries
  for tries in $(seq 60); do
    xdotool windowfocus --sync "$main"
    xdotool key --clearmodifiers alt+r
    sleep 0.5
    xdotool search --onlyvisible --name "^Travail\$" >/dev/null && break
    box=$(xdotool search --onlyvisible --name "^Information\$" | head -n 1)
    if [ -n "$box" ]; then
      xdotool windowfocus --sync "$box"
      xdotool key --clearmodifiers Return
      wait_gone "Information"
    fi
  done
  local travail
  travail=$(wait_window "Travail") || exit 1
  screen_reader no_longer "$main_caption" "Lecture du répertoire…"
  screen_reader reads "$main_caption" "photo-00001.jpg"
  for tries in $(seq 600); do
    [ -z "$(find "$work/Photos" -name 'photo-*' | head -n 1)" ] && break
    sleep 0.1
  done
  [ -z "$(find "$work/Photos" -name 'photo-*' | head -n 1)" ] ||
    fail "$(find "$work/Photos" -name 'photo-*' | wc -l) files kept their names"
  expect_files DATA1.jpg DATA12000.jpg
  screen_reader reads "Travail" "photo-00001.jpg ==> DATA1.jpg"
  screenshot "$travail" slow-listing-renamed
  echo "read and renamed 12,000 files in $((SECONDS - started)) s"
  xdotool windowfocus --sync "$travail"
  xdotool key --clearmodifiers alt+q
  expect_exit_code_zero "\"&Quitter\"" 600
}

# While the main window shows the directory, files come and go: the list follows, so that the
# batch renames what is there, without a failure or a gap in the numbers.
follows_disk_scenario() {
  need_screen_reader
  make_photos
  start_desktop
  start_program_in "$work/Photos" "${accessible[@]}" "$filorda"
  local main
  main=$(wait_main_window) || exit 1
  screen_reader reads "$main_caption" "b.gif"
  screenshot "$main" follows-disk-before
  printf 'four' >"$work/Photos/d.png"
  rm "$work/Photos/b.gif"
  screen_reader reads "$main_caption" "d.png"
  screen_reader no_longer "$main_caption" "b.gif"
  screenshot_changed "$main" follows-disk-after follows-disk-before
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers alt+r
  local travail
  travail=$(wait_window "Travail") || exit 1
  expect_files DATA1.txt DATA2.jpg DATA3.png
  [ -e "$work/Photos/DATA4.png" ] || [ -e "$work/Photos/DATA4.gif" ] &&
    fail "a deleted file was numbered: $(ls "$work/Photos")"
  screen_reader reads "Travail" "d.png ==> DATA3.png"
  screen_reader reads "Travail" "3 oprération(s) effectuée(s)."
  screen_reader no_longer "Travail" "b.gif"
  screenshot "$travail" follows-disk-work-window
  xdotool windowfocus --sync "$travail"
  xdotool key --clearmodifiers alt+q
  expect_exit_code_zero "\"&Quitter\""
}

# The screen reader's view: every window a frame, every control named, the zeros field a spin
# button with its value, the directory list's current row the directory. With the keyboard, Tab
# from the drive list reaches the directory list on that row, Down the subdirectory below it, and
# Enter enters that one. The rename button pressed through AT-SPI renames there.
screen_reader_scenario() {
  need_screen_reader
  make_photos
  mkdir "$work/Photos/Albums"
  printf 'five' >"$work/Photos/Albums/e.png"
  start_desktop
  start_program_in "$work/Photos" "${accessible[@]}" "$filorda"
  local main
  main=$(wait_main_window) || exit 1
  screenshot "$main" screen-reader-main-window
  screen_reader check "$work/Photos"
  screen_reader focus "Lecteurs"
  xdotool key --clearmodifiers Tab
  screen_reader focus "Répertoires: Photos"
  xdotool key --clearmodifiers Down
  screen_reader focus "Répertoires: Albums"
  xdotool key --clearmodifiers Return
  screen_reader names "$main_caption" "$work/Photos/Albums"
  screen_reader reads "$main_caption" "e.png"
  screen_reader no_longer "$main_caption" "c.jpg"
  screen_reader focus "Répertoires: Albums"
  screenshot "$main" screen-reader-entered-by-keyboard
  screen_reader press "<<<< Renommer >>>>"
  local travail
  travail=$(wait_window "Travail") || exit 1
  screen_reader check_work
  expect_files_in "$work/Photos/Albums" DATA1.png
  screen_reader reads "Travail" "e.png ==> DATA1.png"
  screen_reader names "Travail" "$work/Photos/Albums"
  [ "$(cd "$work/Photos" && find . -maxdepth 1 -type f | sort | paste -sd' ')" = "./a.txt ./b.gif ./c.jpg" ] ||
    fail "files of the directory above were renamed: $(ls "$work/Photos")"
  screenshot "$travail" screen-reader-work-window
  xdotool windowfocus --sync "$travail"
  xdotool key --clearmodifiers alt+q
  expect_exit_code_zero "\"&Quitter\""
}

# The radio circle whose button's top left is at this place, in device pixels, in the screenshot
# is drawn whole: as high as it is wide, not cut at the bottom.
expect_whole_circle() {
  local size
  size=$(convert "$screenshots/$1.png" +repage -crop "40x32+$(($2 - 4))+$(($3 - 3))" +repage \
    -fuzz 10% -trim -format '%wx%h' info:)
  [ "${size%x*}" = "${size#*x}" ] || fail "the radio circle at $2,$3 of $1 is $size pixels: cut"
}

# On a screen of twice the density the windows are twice their design size, the radio buttons'
# circles are whole, and the work log shows the lines of names with an emoji (the screenshots).
twice_the_scale_scenario() {
  mkdir "$work/Photos"
  printf 'one' >"$work/Photos/$(printf '\360\237\223\267') vacances.jpg"
  printf 'two' >"$work/Photos/$(printf '\360\237\216\211') f$(printf '\303\252')te.png"
  printf 'three' >"$work/Photos/a.txt"
  start_desktop
  start_program_in "$work/Photos" env QT_SCALE_FACTOR=2 "$filorda"
  local main travail
  main=$(wait_main_window) || exit 1
  [ "$(window_size "$main")" = "892x648" ] || fail "the main window is $(window_size "$main")"
  screenshot "$main" twice-the-scale-main-window
  # Tous_extension at 12,248 and Filtre at 12,272 in the design.
  expect_whole_circle twice-the-scale-main-window 24 496
  expect_whole_circle twice-the-scale-main-window 24 544
  xdotool key --clearmodifiers alt+r
  travail=$(wait_window "Travail") || exit 1
  expect_files DATA1.png DATA2.jpg DATA3.txt
  [ "$(window_size "$travail")" = "760x282" ] || fail "the work window is $(window_size "$travail")"
  sleep 0.3
  screenshot "$travail" twice-the-scale-work-window
  xdotool windowfocus --sync "$travail"
  xdotool key --clearmodifiers alt+q
  expect_exit_code_zero "\"&Quitter\""
}

start_server
start_session_bus
case "$scenario" in
  rename) rename_scenario ;;
  about) about_scenario ;;
  empty) empty_scenario ;;
  slow) slow_scenario ;;
  close) close_scenario ;;
  focus) focus_scenario ;;
  interrupted) interrupted_scenario ;;
  start_places) start_places_scenario ;;
  open_folder) open_folder_scenario ;;
  locked_start) locked_start_scenario ;;
  slow_listing) slow_listing_scenario ;;
  follows_disk) follows_disk_scenario ;;
  screen_reader) screen_reader_scenario ;;
  twice_the_scale) twice_the_scale_scenario ;;
  *) fail "unknown scenario $scenario" ;;
esac
echo "PASS: $scenario"
