#!/usr/bin/env bash
# Takes the user's guide's screenshots again from the real program on an Xvfb
# display of its own, driven by keys and clicks as a user drives it:
#   make_screenshots.sh BUILD_DIR [OUT_DIR]
# BUILD_DIR holds vosk and vosk-sheet; the PNGs go to OUT_DIR (default: this
# folder). Everything the program keeps (profile, install folder, recovery
# copies) goes to a temporary home, so the user's own are never touched.
# Needs Xvfb, xdotool, xwd (x11-apps), netpbm and pngquant.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=$(mkdir -p "${2:-$here}" && cd "${2:-$here}" && pwd)
src=$(cd "$here/../.." && pwd)
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng pamcut pngquant; do
  command -v "$tool" >/dev/null || { echo "no $tool" >&2; exit 1; }
done
work=$(mktemp -d)
display=:$(( 90 + RANDOM % 900 ))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
vosk=
cleanup() {
  [ -n "$vosk" ] && kill "$vosk" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display HOME=$work/home LANG=C.UTF-8
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share VOSK_DRIVES=$work/drives
unset VOSK_DATA_DIR VOSK_GUIDE_DIR
mkdir -p "$HOME"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The visible window whose title is exactly $1, waited for.
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && { sleep 1; echo "$id"; return; }
    sleep 0.1
  done
  echo "no window '$1': the screen is in $out/failed.png" >&2
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/failed.png"
  exit 1
}
start() {
  # Japanese first among the fonts the desktop's texts fall back on.
  FC_LANG=ja "$build/vosk" "$@" >>"$work/vosk.log" 2>&1 &
  vosk=$!
}
stop() {
  kill "$vosk" 2>/dev/null || true
  wait "$vosk" 2>/dev/null || true
  vosk=
}
keys() { xdotool key --clearmodifiers --delay 150 "$@"; sleep 0.5; }
type_text() { xdotool type --delay 60 "$1"; }
# Clicks at x, y of window $1.
click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.5
}
# PNG $2 of window $1, its top $3 pixels only when given.
shot() {
  xwd -id "$1" -silent | xwdtopnm 2>/dev/null >"$work/shot.pnm"
  if [ $# -ge 3 ]; then pamcut -top 0 -height "$3" "$work/shot.pnm" >"$work/cut.pnm" && mv "$work/cut.pnm" "$work/shot.pnm"; fi
  png "$2"
}
png() {
  pnmtopng "$work/shot.pnm" >"$work/shot.png"
  pngquant --force --quality 60-90 --speed 1 --output "$out/$1" "$work/shot.png"
  echo "$out/$1"
}

main_title='簡易動的コーン貫入試験 Vosk'

# A site of the five example points, as the window opens it.
sheets=$work/site
mkdir -p "$sheets"
cp "$src"/examples/section/P?.vkr "$sheets/"
"$build/vosk-sheet" site "$sheets/site.vks" "$sheets"/P?.vkr --at 0,12,22,35,44 \
  --client 関東地方整備局 --datum 01 >/dev/null
# Each point's location as a survey gives it.
awk -v OFS= -v ORS='\r\n' '
  { sub(/\r$/, "") }
  /^latitude=$/ { n++; print "latitude=35 40 ", 10 + n, ".", n; next }
  /^longitude=$/ { print "longitude=139 45 ", 30 + n, ".", n; next }
  /^method-code=$/ { print "method-code=02"; next }
  /^method=$/ { print "method=GNSS 測量"; next }
  /^accuracy=$/ { print "accuracy=0.1"; next }
  { print }' "$sheets/site.vks" >"$sheets/located.vks"
mv "$sheets/located.vks" "$sheets/site.vks"

# The example, copied: the program is ended without closing it, and the
# lock it leaves stays in the work folder, not in the source tree.
sample=$work/sample.vkr
cp "$src/examples/sample.vkr" "$sample"

# The window on the example, its sheet at a zoom that shows a page's width.
start "$sample"
main=$(window "$main_title")
xdotool windowmove "$main" 0 0 windowsize "$main" 720 760 windowfocus --sync "$main"
keys ctrl+minus ctrl+minus ctrl+minus
shot "$main" window.png

# 測定データ with a row being typed in.
keys alt+a a
blow=$(window 測定データ)
type_text 38
keys Tab
type_text 455
keys Tab
shot "$blow" blow_data.png
# キャンセル asks before it drops the typed row: はい.
keys Escape
window Vosk >/dev/null
keys y

# The check of the example's table.
xdotool windowfocus --sync "$main"
keys alt+a c
check=$(window 'データのチェック.*')
shot "$check" check.png
keys Escape

# The site in the window: its points beside the third point's sheet, then
# the section tab.
stop
start "$sheets/site.vks"
main=$(window 'site.vks.*')
xdotool windowmove "$main" 0 0 windowsize "$main" 1500 950 windowfocus --sync "$main"
keys alt+Down alt+Down
sleep 1
shot "$main" site_window.png
keys alt+p s
sleep 1
shot "$main" site_section_tab.png

# 電子納品: the folder chooser with the name of a folder the delivery makes.
keys alt+p e
chooser=$(window '電子納品のフォルダ.*')
type_text "$sheets/nouhin"
sleep 1
shot "$chooser" delivery.png
stop

# A change left unsaved, then the next start: the bar above the sheet.
start "$sample"
main=$(window "$main_title")
xdotool windowmove "$main" 0 0 windowsize "$main" 720 760 windowfocus --sync "$main"
keys alt+a a
blow=$(window 測定データ)
type_text 38
keys Tab
type_text 455
keys Tab
click "$blow" 505 20    # OK
sleep 1
kill -9 "$vosk"
vosk=
start
main=$(window "$main_title.*")
xdotool windowmove "$main" 0 0 windowsize "$main" 720 760
sleep 1
shot "$main" recovery.png 215
stop
