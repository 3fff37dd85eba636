#!/usr/bin/env bash
# run-install.sh BUILD_DIR DRIVER APP_ID SOURCE_DIR: installs the build into a
# scratch DESTDIR with the prefix /usr and checks what the desktop reads there:
# the desktop entry, the AppStream metadata, the icons, the MIME type of RMI
# files and the manual page; a second install with another prefix names its
# own paths. Then the installed program starts without a
# window, and (driven by a copy of the driver placed beside it) its Help
# button opens the installed help in the desktop's browser.
set -uo pipefail
build=$1
driver=$2
id=$3
source_dir=$4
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
# The entry names the program by its installed path, so that it is offered
# for MIDI files even where that folder is not on PATH (~/.local/bin).
grep -qx 'Exec=/usr/bin/tonecast %f' "$entry" || fail "the entry does not hand the program a file: $(grep ^Exec "$entry")"
grep -qx 'TryExec=/usr/bin/tonecast' "$entry" || fail "the entry's TryExec: $(grep ^TryExec "$entry")"
grep -qx 'StartupWMClass=tonecast' "$entry" || fail "the entry does not name the window's class"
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
# The drawing they are rendered from is the scalable icon, and it renders.
svg=$root/share/icons/hicolor/scalable/apps/$id.svg
[[ -f $svg ]] || fail "no scalable icon"
if command -v rsvg-convert >/dev/null; then
  rsvg-convert --width 48 --height 48 --output "$scratch/rendered.png" "$svg" 2>"$scratch/rsvg.log" ||
    fail "the scalable icon does not render: $(cat "$scratch/rsvg.log")"
fi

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
if command -v mandoc >/dev/null; then
  lint=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc -T lint warns: $lint"
fi
grep -qx '\.I /usr/share/tonecast/help/Introduction\.htm' "$page" || fail "the manual page does not name the help under /usr"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
help=$(TONECAST_DISPLAY=headless "$root/bin/tonecast" --help) || fail "tonecast --help failed"
for word in $(grep -oE -- '--[a-z]+|TONECAST_[A-Z]+|tonecast\.ini' <<<"$help" | sort -u); do
  grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done

# The help shows the window, in a picture taken as the program was built.
grep -q 'src="main-window.png"' "$root/share/tonecast/help/Introduction.htm" || fail "the help does not show the window"
read -r width height < <(od -An -tu1 -j16 -N8 "$root/share/tonecast/help/main-window.png" 2>/dev/null |
  awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
((${width:-0} >= 200 && ${height:-0} >= 100)) || fail "the help's picture of the window is ${width:-not there} x ${height:-}"

# One version everywhere: what --version prints is what the help pages, the
# AppStream release and the manual page's header say.
version=$(TONECAST_DISPLAY=headless "$root/bin/tonecast" --version) || fail "tonecast --version failed"
version=${version#tonecast }
for help_page in "$root"/share/tonecast/help/*.htm; do
  if grep -q 'SONOVELD Version' "$help_page"; then
    grep -q "SONOVELD Version $version" "$help_page" || fail "$(basename "$help_page") names another version than $version"
  fi
done
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream release is not $version"
grep -q "\"tonecast $version\"" "$page" || fail "the manual page names another version than $version"
# The package's changelog names the same version, on the day of the release.
changelog_line=$(head -n 1 "$source_dir/debian/changelog")
[[ $changelog_line == "tonecast ($version) "* ]] || fail "debian/changelog begins '$changelog_line', not version $version"
release_day=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' "$metainfo")
changelog_day=$(date -u -d "$(sed -n '0,/^ -- .*>  /s/^ -- .*>  //p' "$source_dir/debian/changelog")" +%F) ||
  fail "debian/changelog's date does not read"
[[ $changelog_day == "$release_day" ]] || fail "debian/changelog is of $changelog_day, the AppStream release of $release_day"

# Installed with another prefix, the entry and the manual page name it.
DESTDIR="$scratch/opt-stage" cmake --install "$build" --prefix /opt/tonecast >"$scratch/install-opt.log" 2>&1 ||
  fail "cmake --install --prefix /opt/tonecast failed: $(cat "$scratch/install-opt.log")"
opt=$scratch/opt-stage/opt/tonecast
grep -qx 'Exec=/opt/tonecast/bin/tonecast %f' "$opt/share/applications/$id.desktop" ||
  fail "under /opt/tonecast the entry runs $(grep ^Exec "$opt/share/applications/$id.desktop")"
grep -qx '\.I /opt/tonecast/share/tonecast/help/Introduction\.htm' "$opt/share/man/man1/tonecast.1" ||
  fail "under /opt/tonecast the manual page names $(grep 'Introduction.htm' "$opt/share/man/man1/tonecast.1")"

# The installed program starts without a window and runs until it is told
# to end (SIGTERM ends it as Escape does).
home=$scratch/home
mkdir -p "$home/Music"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_STATE_HOME=$home/.local/state XDG_DATA_HOME=$home/.local/share
TONECAST_DISPLAY=headless "$root/bin/tonecast" >"$scratch/run.log" 2>&1 &
pid=$!
# Until the dynamic loader has handed over to main() nothing can catch a
# signal; from the program's first step on, SIGTERM is caught (bit 15 of the
# caught-signal mask). A loaded machine may take seconds to get there.
catches_term() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
  [[ -n $mask ]] && (((16#$mask >> 14) & 1))
}
for _ in $(seq 300); do
  catches_term && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the installed program ended at once: $(cat "$scratch/run.log")"
catches_term || fail "the installed program does not catch SIGTERM"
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
