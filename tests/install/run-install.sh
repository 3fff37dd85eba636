#!/usr/bin/env bash
# run-install.sh BUILD_DIR DRIVER APP_ID: installs the build into a scratch
# DESTDIR with the prefix /usr and checks what the desktop reads there: the
# desktop entry, the AppStream metadata, the icons, the MIME type of RMI
# files and the manual page. Then the installed program starts without a
# window, and (driven by a copy of the driver placed beside it) its Help
# button opens the installed help in the desktop's browser.
set -uo pipefail
build=$1
driver=$2
id=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "run-install: $*"
  exit 1
}

DESTDIR="$scratch/stage" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$scratch/install.log")"
root=$scratch/stage/usr
[[ -x $root/bin/tonecast ]] || fail "no program in $root/bin"

# The menu entry: valid, and opening MIDI files (RMI too) with the file's path.
entry=$root/share/applications/$id.desktop
[[ -f $entry ]] || fail "no desktop entry $entry"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate warns: $report"
grep -qx 'MimeType=audio/midi;audio/x-midi;audio/x-rmid;' "$entry" || fail "the entry does not name the MIDI types"
grep -qx 'Exec=tonecast %f' "$entry" || fail "the entry does not hand the program a file: $(grep ^Exec "$entry")"
grep -qx 'Categories=AudioVideo;Audio;' "$entry" || fail "the entry's categories: $(grep ^Categories "$entry")"
grep -qx "Icon=$id" "$entry" || fail "the entry's icon: $(grep ^Icon "$entry")"

metainfo=$root/share/metainfo/$id.metainfo.xml
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"

# Every icon size, with that many pixels each way (a PNG's IHDR holds the
# width and the height as big-endian words at bytes 16 and 20).
for size in 16 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -f $icon ]] || fail "no $size px icon"
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [[ "$width x $height" == "$size x $size" ]] || fail "the $size px icon is $width x $height"
done

# The RMI type, as the MIME database compiles it.
mkdir -p "$scratch/mime/packages"
cp "$root/share/mime/packages/$id.xml" "$scratch/mime/packages/" || fail "no MIME package"
update-mime-database "$scratch/mime" >/dev/null 2>&1 || fail "update-mime-database refuses the package"
grep -q 'audio/x-rmid:\*\.rmi' "$scratch/mime/globs2" || fail "*.rmi is not audio/x-rmid"

# The manual page renders without a warning and explains every option and
# variable that --help lists.
page=$root/share/man/man1/tonecast.1
[[ -f $page ]] || fail "no manual page"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man -l warns: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
help=$(TONECAST_DISPLAY=headless "$root/bin/tonecast" --help) || fail "tonecast --help failed"
for word in $(grep -oE -- '--[a-z]+|TONECAST_[A-Z]+|tonecast\.ini' <<<"$help" | sort -u); do
  grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done

# The installed program starts without a window and runs until it is told
# to end (SIGTERM ends it as Escape does).
home=$scratch/home
mkdir -p "$home/Music"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_STATE_HOME=$home/.local/state XDG_DATA_HOME=$home/.local/share
TONECAST_DISPLAY=headless "$root/bin/tonecast" >"$scratch/run.log" 2>&1 &
pid=$!
# Told to end once it listens for SIGTERM (its caught-signal mask shows it), as
# a slow start on a busy machine must not meet the signal's default action.
catches_term() { (( 0x$(sed -n 's/^SigCgt:\t//p' "/proc/$pid/status" 2>/dev/null || echo 0) >> 14 & 1 )); }
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  catches_term && break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null || fail "the installed program ended at once: $(cat "$scratch/run.log")"
catches_term || fail "the installed program never listened for SIGTERM"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the installed program ended on its own: $(cat "$scratch/run.log")"
kill -TERM "$pid"
wait "$pid"
status=$?
[[ $status -eq 0 ]] || fail "the installed program exited with $status: $(cat "$scratch/run.log")"

# Help opens the installed help: the desktop's browser (one that writes down
# what it is given) receives the page under share/tonecast/help.
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
cat >"$scratch/browser" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>"$scratch/opened"
SCRIPT
chmod +x "$scratch/browser"
cat >"$XDG_DATA_HOME/applications/recording-browser.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Recording browser
Exec=$scratch/browser %f
MimeType=text/html;
ENTRY
printf '[Default Applications]\ntext/html=recording-browser.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
cp "$driver" "$root/bin/tonecast-driver"
printf 'click 1048\nsleep 1\nkey Escape\nquit-wait 5\n' >"$scratch/help.script"
output=$(TONECAST_DISPLAY=headless "$root/bin/tonecast-driver" "$scratch/help.script" 2>&1) ||
  fail "the driver failed: $output"
for _ in $(seq 50); do
  [[ -s $scratch/opened ]] && break
  sleep 0.1
done
opened=$(cat "$scratch/opened" 2>/dev/null)
[[ $opened == "$root/share/tonecast/help/Introduction.htm" ]] ||
  fail "Help opened '$opened', not the installed help"
echo "run-install: installed into $root and checked"
