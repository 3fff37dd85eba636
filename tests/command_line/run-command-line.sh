#!/usr/bin/env bash
# run-command-line.sh TONECAST VERSION FIXTURES WAV_INFO: runs the program
# with each case's arguments and environment, in a fresh home folder, and
# checks its exit status, what it printed and the WAV files it wrote.
set -uo pipefail
program=$1
version=$2
fixtures=$3
wav_info=$4
source "$(dirname "$0")/checks.sh"

run=(timeout -k 5 60 "$program")
check "--version" 0 "tonecast $version" "" -- "${run[@]}" --version
check "--help names the variables" 0 "TONECAST_DISPLAY=headless" "" -- "${run[@]}" --help
check "--help documents --convert" 0 "--convert FILE..." "" -- "${run[@]}" --help
check "--help names the audio choice" 0 "TONECAST_AUDIO" "" -- "${run[@]}" --help
check "--help names the settings file" 0 "$home/.config/Quillmoor/tonecast.ini" "" -- "${run[@]}" -h
check "an unknown option" 2 "" "unknown option '--bogus'" -- "${run[@]}" --bogus
check "two files to open" 2 "" "unexpected argument 'other.mid'" -- "${run[@]}" song.mid other.mid
check "a file to open, no display set" 1 "" "set TONECAST_DISPLAY=headless" -- "${run[@]}" song.mid
check "--convert without files" 2 "" "needs at least one MIDI file" -- "${run[@]}" --convert
check "--output as a file for two files" 2 "" "give a folder" -- "${run[@]}" --convert a.mid b.mid --output x.wav
check "no display set" 1 "" "set TONECAST_DISPLAY=headless" -- "${run[@]}"
check "gtk asked for, no display set" 1 "" "no display could be opened" -- env TONECAST_DISPLAY=gtk "${run[@]}"
check "a display that does not answer" 1 "" "DISPLAY=:4242" -- env DISPLAY=:4242 "${run[@]}"
if [[ -e $home/.config/Quillmoor ]]; then
  echo "FAIL a run that could not start wrote settings"
  failures=$((failures + 1))
fi

mkdir -p "$home/midi" "$home/out"
"$fixtures" "$home/midi" || exit 1
# Each message names its file, in words a user can act on.
bad="midi/text.mid: is not a MIDI file (a MIDI file begins with \"MThd\")"
# Relative paths are the shell's, although Open changes the current folder.
check "--convert two files and a bad one into a folder" 1 "$home/out/my.song.wav"$'\t'"music 4.0 s" "$bad" -- \
  env --chdir="$home" "${run[@]}" --convert midi/scale.mid midi/text.mid midi/my.song.mid --output out
expect_wav "the first file" "$home/out/scale.wav"
expect_wav "the file after the bad one" "$home/out/my.song.wav"
check "--output as a file" 0 "$home/single.wav" "" -- "${run[@]}" --convert "$home/midi/scale.mid" \
  --output "$home/single.wav"
expect_wav "the named file" "$home/single.wav"
check "--output=FILE" 0 "$home/joined.wav"$'\t' "" -- "${run[@]}" --convert "$home/midi/scale.mid" \
  --output="$home/joined.wav"
expect_wav "the file named with --output=" "$home/joined.wav"
# A name that is all extension keeps it: .mid becomes .mid.wav, not the bare .wav.
cp "$home/midi/scale.mid" "$home/midi/.mid"
check "a file named .mid" 0 "$home/out/.mid.wav"$'\t' "" -- "${run[@]}" --convert "$home/midi/.mid" --output "$home/out/"
expect_wav "the file made of .mid" "$home/out/.mid.wav"
check "--output in a missing folder" 1 "" "scale.mid: cannot write $home/missing/scale.wav: its folder does not exist" -- \
  "${run[@]}" --convert "$home/midi/scale.mid" --output "$home/missing/"
# What may stand at the output path: only a file the user may replace is
# replaced. Everything else is refused before anything is touched, and stays
# what it was, byte for byte.
targets=$home/targets
mkdir -p "$targets/folder/scale.wav"
mkfifo "$targets/fifo.wav"
# perl-base is on every Debian machine; its socket stays as a file when perl ends.
perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or die "$!\n"' "$targets/socket.wav"
printf 'keep me' >"$targets/read-only.wav"
chmod 0444 "$targets/read-only.wav"
printf 'the link target' >"$targets/linked.bin"
ln -s linked.bin "$targets/link.wav"
refused=(folder/scale.wav fifo.wav socket.wav read-only.wav)
if mknod "$targets/device.wav" c 1 3 2>/dev/null; then
  refused+=(device.wav)
else
  echo "skip a device node at the output (mknod needs root)"
fi
if [[ $(id -u) -eq 0 ]] && id nobody >/dev/null 2>&1; then
  # Root's file in a folder that nobody may write: nobody could delete it,
  # but it is not nobody's to replace.
  printf 'not yours' >"$targets/theirs.wav"
  chmod 0644 "$targets/theirs.wav"
  chmod 0777 "$targets"
  chmod 0755 "$home" "$home/midi"
  refused+=(theirs.wav)
fi
describe() { stat -c '%F %s' "$1"; [[ -f $1 && -r $1 ]] && md5sum <"$1"; }
for name in "${refused[@]}"; do
  before=$(describe "$targets/$name")
  [[ $name == theirs.wav ]] && runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups) || runner=()
  output=$targets/$name
  [[ $name == folder/* ]] && output=$targets/folder/
  check "the output is a $name" 1 "" "scale.mid: Error: The output file cannot be replaced:" -- \
    "${runner[@]}" "${run[@]}" --convert "$home/midi/scale.mid" --output "$output"
  after=$(describe "$targets/$name")
  if [[ $before != "$after" ]]; then
    echo "FAIL the $name at the output changed: $before -> $after"
    failures=$((failures + 1))
  fi
done
check "the output is a link to a file" 0 "$targets/link.wav"$'\t' "link.wav exists; replacing it" -- "${run[@]}" --convert "$home/midi/scale.mid" \
  --output "$targets/link.wav"
expect_wav "the file in place of the link" "$targets/link.wav"
[[ $(cat "$targets/linked.bin") == "the link target" ]] || {
  echo "FAIL the link's target was written over"
  failures=$((failures + 1))
}

if [[ -e $home/.config/Quillmoor ]]; then
  echo "FAIL a conversion from the command line wrote settings"
  failures=$((failures + 1))
fi

# Without --output the saved output folder is used, and the settings stay as they were.
mkdir -p "$home/.config/Quillmoor" "$home/saved"
printf '[Option]\nlast_output_folder=%s/saved/\n' "$home" >"$home/.config/Quillmoor/tonecast.ini"
cp "$home/.config/Quillmoor/tonecast.ini" "$home/settings-before"
check "--convert with the saved output folder" 0 "$home/saved/scale.wav" "" -- "${run[@]}" --convert \
  "$home/midi/scale.mid"
expect_wav "the file in the saved folder" "$home/saved/scale.wav"
if ! cmp -s "$home/settings-before" "$home/.config/Quillmoor/tonecast.ini"; then
  echo "FAIL a conversion from the command line changed the settings"
  failures=$((failures + 1))
fi
# A batch whose files share a name gives each its own output, beside the first.
mkdir -p "$home/a" "$home/b" "$home/batch"
cp "$home/midi/scale.mid" "$home/a/x.mid"
cp "$home/midi/speedup.mid" "$home/b/x.mid"
cp "$home/midi/scale.rmi" "$home/a/x.rmi"
check "a batch of files of one name" 0 "$home/batch/x-2.wav"$'\t'"music 12.2 s" \
  "b/x.mid: $home/batch/x.wav holds an earlier file of this run; writing $home/batch/x-2.wav instead" -- \
  "${run[@]}" --convert "$home/a/x.mid" "$home/b/x.mid" "$home/a/x.rmi" --output "$home/batch/"
for name in x x-3; do expect_wav "$name.wav of the batch" "$home/batch/$name.wav"; done
# Each output is its own file's conversion: byte for byte what converting it alone gives.
for pair in "a/x.mid x" "b/x.mid x-2" "a/x.rmi x-3"; do
  read -r input name <<<"$pair"
  env -u DISPLAY -u WAYLAND_DISPLAY -u TONECAST_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_STATE_HOME="$home/.local/state" "${run[@]}" --convert "$home/$input" --output "$home/solo.wav" >/dev/null 2>&1
  if ! cmp -s "$home/solo.wav" "$home/batch/$name.wav"; then
    echo "FAIL $name.wav of the batch is not $input converted alone"
    failures=$((failures + 1))
  fi
done
length_of() { "$wav_info" "$1" | sed -n 's/^seconds //p'; }
if ! awk -v a="$(length_of "$home/batch/x.wav")" -v b="$(length_of "$home/batch/x-2.wav")" 'BEGIN { exit !(b > a + 5) }'; then
  echo "FAIL the batch's second file is not the longer music: $(length_of "$home/batch/x-2.wav") s"
  failures=$((failures + 1))
fi

# Two conversions into one file: the second is refused while the first
# records (at real time, so that it is still recording), and the first
# finishes its file.
mkdir -p "$home/.local/state/tonecast"
printf '[Card]\npace=real-time\n' >"$home/.local/state/tonecast/virtual-card.ini"
env -u DISPLAY -u WAYLAND_DISPLAY -u TONECAST_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_STATE_HOME="$home/.local/state" "${run[@]}" --convert "$home/midi/scale.mid" --output "$home/shared.wav" \
  >"$home/first.out" 2>&1 &
first=$!
for _ in $(seq 300); do
  [[ -s $home/shared.wav ]] && break
  sleep 0.1
done
check "a second conversion into the file being recorded" 1 "" "is being recorded by another conversion" -- \
  "${run[@]}" --convert "$home/midi/my.song.mid" --output "$home/shared.wav"
wait "$first"
status=$?
if [[ $status -ne 0 ]]; then
  echo "FAIL the first conversion into the shared file: status $status: $(cat "$home/first.out")"
  failures=$((failures + 1))
fi
expect_wav "the file the first conversion recorded" "$home/shared.wav"

# The output's folder removed while the conversion records: the recording
# went nowhere, which is said, and the exit status says so too.
mkdir -p "$home/vanishing"
env -u DISPLAY -u WAYLAND_DISPLAY -u TONECAST_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_STATE_HOME="$home/.local/state" "${run[@]}" --convert "$home/midi/scale.mid" --output "$home/vanishing/" \
  >"$home/vanishing.out" 2>&1 &
converting=$!
for _ in $(seq 300); do
  [[ -s $home/vanishing/scale.wav ]] && break
  sleep 0.1
done
rm -rf "$home/vanishing"
wait "$converting"
status=$?
if [[ $status -ne 1 ]] || ! grep -q "scale.mid: Error: The output file is gone:" "$home/vanishing.out" ||
  grep -q "music 4.0 s" "$home/vanishing.out"; then
  echo "FAIL the output's folder removed mid-conversion: status $status: $(cat "$home/vanishing.out")"
  failures=$((failures + 1))
else
  echo "ok   the output's folder removed mid-conversion"
fi
rm "$home/.local/state/tonecast/virtual-card.ini"

# A name with a line break, a tab and an escape sequence prints as one line
# of escapes: nothing of it reaches the terminal as a control.
odd=$home/odd$'\n'name$'\t'with$'\e'[31mred
mkdir -p "$odd"
cp "$home/midi/scale.mid" "$odd/x.mid"
printed=$(env -u DISPLAY -u WAYLAND_DISPLAY -u TONECAST_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_STATE_HOME="$home/.local/state" "${run[@]}" --convert "$odd/x.mid" --output "$odd/" 2>&1)
expected="$home/"'odd\nname\twith\x1b[31mred/x.wav'
if [[ ${printed%%$'\t'*} != "$expected" ]]; then
  echo "FAIL a name with control characters printed as: $(printf '%q' "$printed")"
  failures=$((failures + 1))
else
  echo "ok   a name with control characters"
fi
expect_wav "the file in the folder of the odd name" "$odd/x.wav"

# Names in Latin-1, not UTF-8: opened and written byte for byte.
latin=$home/midi/l$'\xe4'nge.mid
cp "$home/midi/scale.mid" "$latin"
check "Latin-1 names" 0 $'\t'"music 4.0 s" "" -- "${run[@]}" --convert "$latin" --output "$home/caf"$'\xe9'".wav"
expect_wav "the file of the Latin-1 name" "$home/caf"$'\xe9'".wav"

# A FIFO where the settings file belongs is never opened for reading (that
# would wait for a writer for good): the settings read as defaults.
rm "$home/.config/Quillmoor/tonecast.ini"
mkfifo "$home/.config/Quillmoor/tonecast.ini"
check "a FIFO as the settings file" 0 "$home/fifo-settings.wav"$'\t' "" -- "${run[@]}" --convert \
  "$home/midi/scale.mid" --output "$home/fifo-settings.wav"
rm -f "$home/.local/state/tonecast/virtual-card.ini"
mkfifo "$home/.local/state/tonecast/virtual-card.ini"
check "a FIFO as the card's mixer file" 0 "$home/fifo-state.wav"$'\t' "" -- "${run[@]}" --convert \
  "$home/midi/scale.mid" --output "$home/fifo-state.wav"
exit $((failures > 0))
