#!/bin/bash
# Uses the real filorda binary as a person would: starts a virtual X server, runs the program in a
# directory of three files, types and clicks, and checks what happens on disk and on screen.
# Usage: as_a_person.sh rename|about|empty FILORDA SCREENSHOT_DIR
# With KEEP_WORK=1 the temporary directory and the program's log are kept for a look afterwards.
set -u

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in Xvfb xdotool import convert xdpyinfo xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed; the desktop scenarios need Xvfb, xdotool, imagemagick and x11-utils"
    exit 77
  fi
done

scenario=$1
filorda=$(realpath "$2")
screenshots=$3
work=$(mktemp -d)
server_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] && echo "work dir kept: $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself, so that scenarios running side by side never share one.
start_server() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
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

# Waits until a visible window of exactly this name exists and prints its id.
wait_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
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
  area=$(xdotool getwindowgeometry --shell "$1" |
    awk -F= '{v[$1]=$2} END {print v["WIDTH"] "x" v["HEIGHT"] "+" v["X"] "+" v["Y"]}')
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

start_program() {
  # The directory list starts at the current directory.
  (cd "$work/Photos" && exec "$filorda" "$@") >"$work/program.log" 2>&1 &
  program_pid=$!
}

wait_exit_code() {
  local tries
  for tries in $(seq 200); do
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
  local name
  for name in "$@"; do
    [ -e "$work/Photos/$name" ] || fail "$name was not made; the directory holds: $(ls "$work/Photos")"
  done
}

# Waits until the main window is shown alone, after the About window's first second, and has the
# keyboard focus.
wait_main_window() {
  local main
  main=$(wait_window "Filorda v1.1")
  [ -n "$main" ] || fail "the main window never showed"
  wait_gone "About"
  xdotool windowfocus --sync "$main"
  echo "$main"
}

click_exit_button() {
  xdotool mousemove --window "$1" 428 20 click 1
  wait_exit_code
  local code=$?
  [ "$code" -eq 0 ] || fail "the exit button ended the program with code $code"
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
  travail=$(wait_window "Travail") || fail "the work window never showed"
  [ -n "$travail" ] || fail "the work window never showed"
  expect_files PHOTO1.txt PHOTO2.gif PHOTO3.jpg
  screenshot "$travail" work-window
  xdotool windowfocus --sync "$travail"
  xdotool key --clearmodifiers alt+q
  wait_exit_code
  local code=$?
  [ "$code" -eq 0 ] || fail "\"&Quitter\" ended the program with code $code"
}

# Watches from the program's start which of its windows the screen shows first: the About window
# alone, the main window only half a second later.
first_shown() {
  local tries shown
  for tries in $(seq 1000); do
    shown=$(xdotool search --onlyvisible --name '^(About|Filorda v1.1)$' getwindowname %@ 2>/dev/null)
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
  about=$(wait_window "About")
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

# A directory without files: the rename button answers with the error box, Enter closes it, and
# the main window stays.
empty_scenario() {
  mkdir "$work/Photos"
  start_program
  local main
  main=$(wait_main_window) || exit 1
  xdotool key --clearmodifiers alt+r
  local box
  box=$(wait_window "Erreur")
  [ -n "$box" ] || fail "no error box for an empty directory"
  screenshot "$box" empty-directory-box
  xdotool key --clearmodifiers Return
  wait_gone "Erreur"
  xdotool search --onlyvisible --name "^Travail\$" >/dev/null && fail "the work window opened"
  xdotool search --onlyvisible --name "^Filorda v1.1\$" >/dev/null || fail "the main window went"
  click_exit_button "$main"
}

start_server
case "$scenario" in
  rename) rename_scenario ;;
  about) about_scenario ;;
  empty) empty_scenario ;;
  *) fail "unknown scenario $scenario" ;;
esac
echo "PASS: $scenario"
