#!/usr/bin/env bash
# run-package.sh SOURCE_DIR WAV_INFO: builds the Debian package from a copy of
# the sources as a distribution would (dpkg-buildpackage, without the tests,
# which this test pass runs), checks it with lintian, and checks what it
# holds: one version in the program, the package and the metadata, computed
# dependencies that apt can satisfy, and a program that converts a MIDI file
# from the unpacked package.
set -uo pipefail
source_dir=$1
wav_info=$2
jobs=2
skip=77
fail() {
  echo "run-package: $*"
  exit 1
}

for tool in dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "run-package: skipped: ${tool%%:*} is missing (install ${tool#*:}, as scripts/setup does)"
    exit $skip
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tonecast
mkdir -p "$tree"
# The sources as they stand, without build folders or the checkout's own files.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file && $file != build/* ]] && printf '%s\0' "$file"; done |
    tar -c --null -T -) | tar -x -C "$tree" || fail "cannot copy the sources"
else
  tar -c -C "$source_dir" --exclude=./build --exclude='./obj-*' --exclude=./.git --exclude=./debian/.debhelper \
    --exclude='./debian/tonecast*/' . | tar -x -C "$tree" ||
    fail "cannot copy the sources"
fi

start=$(date +%s%N)
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -b -us -uc -Pnocheck) \
  >"$scratch/build.log" 2>&1 || fail "dpkg-buildpackage failed:
$(tail -n 40 "$scratch/build.log")"
end=$(date +%s%N)
version=$(cd "$tree" && dpkg-parsechangelog -S Version)
deb=$scratch/tonecast_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
[[ -f $deb ]] || fail "no $deb: $(ls "$scratch")"
echo "run-package: built $(basename "$deb") in $(((end - start) / 1000000000)) s with $jobs jobs"

# The package's build leaves the tests out and still builds and installs.
[[ ! -e $tree/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)/tests ]] || fail "the package build built the tests"

# lintian at its default level: no error and no warning.
report=$(cd "$scratch" && lintian ./*.changes 2>&1 | grep -E '^[EW]: ')
[[ -z $report ]] || fail "lintian reports:
$report"

# Dependencies: the libraries as dpkg-shlibdeps computed them, and what the
# program needs at run time besides.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in 'libc6 (' 'libfluidsynth3 (' 'libgstreamer1.0-0 (' gstreamer1.0-plugins-good \
  'fluid-soundfont-gm | timgm6mb-soundfont'; do
  grep -qF -- "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
# apt can install it on a Debian system that has nothing installed yet: the
# dependencies resolve from the package lists alone (a simulation, which
# changes nothing on this machine).
if apt-cache show libc6 >/dev/null 2>&1; then
  : >"$scratch/no-status"
  if ! resolved=$(apt-get install -s -o Dir::State::status="$scratch/no-status" "$deb" 2>&1); then
    grep -qiE 'unmet|unable to satisfy|not installable|broken' <<<"$resolved" &&
      fail "apt cannot install the package on a new system:
$resolved"
    echo "run-package: apt's simulation did not run: $(tail -n 1 <<<"$resolved")"
  fi
else
  echo "run-package: apt has no package lists here; the dependencies were not resolved"
fi

# The unpacked package: one version in the program, the package, the
# changelog and the AppStream release (with the changelog's date).
root=$scratch/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
program=$root/usr/bin/tonecast
home=$scratch/home
mkdir -p "$home/Music"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_STATE_HOME=$home/.local/state TONECAST_DISPLAY=headless
shown=$("$program" --version) || fail "tonecast --version failed"
[[ $shown == "tonecast $version" ]] || fail "tonecast --version says '$shown', the package $version"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not the changelog's $version"
metainfo=$(echo "$root"/usr/share/metainfo/*.metainfo.xml)
day=$(date -u -d "$(cd "$tree" && dpkg-parsechangelog -S Date)" +%F)
grep -q "<release version=\"$version\" date=\"$day\"" "$metainfo" ||
  fail "the AppStream release is not $version of $day: $(grep '<release ' "$metainfo")"

# The help with its picture of the window.
help=$root/usr/share/tonecast/help
grep -q 'src="main-window.png"' "$help/Introduction.htm" || fail "the help does not show the window"
[[ -s $help/main-window.png ]] || fail "the help's picture of the window is missing"

# The program from the unpacked package converts a file.
midi=$source_dir/tests/data/test-midi-files/test-2-tracks-type-1.mid
output=$("$program" --convert -q "$midi" -o "$scratch/song.wav" 2>&1) || fail "the conversion failed: $output"
info=$("$wav_info" "$scratch/song.wav") || fail "no WAV file written: $output"
grep -qx 'sizes match' <<<"$info" || fail "the WAV file's header does not match its data: $info"
seconds=$(sed -n 's/^seconds //p' <<<"$info")
awk -v s="$seconds" 'BEGIN { exit !(s > 1) }' || fail "the WAV file holds $seconds s"
echo "run-package: $(basename "$deb") converts a file from an unpacked root ($seconds s of sound)"
