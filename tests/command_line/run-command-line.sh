#!/usr/bin/env bash
# run-command-line.sh TONECAST VERSION FIXTURES WAV_INFO: runs the program
# with each case's arguments and environment, in a fresh home folder, and
# checks its exit status, what it printed and the WAV files it wrote.
set -uo pipefail
program=$1
version=$2
fixtures=$3
wav_info=$4
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failures=0

# check WHAT STATUS STDOUT-PATTERN STDERR-PATTERN -- ENV... : an empty pattern
# means nothing may be printed there. A program that hangs is stopped and fails.
check() {
  local what=$1 expected=$2 out_pattern=$3 err_pattern=$4
  shift 5
  local out err status
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u TONECAST_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_STATE_HOME="$home/.local/state" "$@" 2>"$home/stderr")
  status=$?
  err=$(<"$home/stderr")
  local ok=1
  [[ $status -eq $expected ]] || ok=0
  if [[ -z $out_pattern ]]; then [[ -z $out ]] || ok=0; else [[ $out == *$out_pattern* ]] || ok=0; fi
  if [[ -z $err_pattern ]]; then [[ -z $err ]] || ok=0; else [[ $err == *$err_pattern* ]] || ok=0; fi
  if [[ $ok -eq 0 ]]; then
    echo "FAIL $what: status $status (expected $expected)"
    echo "  stdout: $out"
    echo "  stderr: $err"
    failures=$((failures + 1))
  else
    echo "ok   $what"
  fi
}

run=(timeout 60 "$program")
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

# expect_wav WHAT PATH: a finished recording of the 4-second scale.
expect_wav() {
  local info
  info=$("$wav_info" "$2" 2>&1)
  local seconds=${info#seconds }
  seconds=${seconds%%$'\n'*}
  if [[ $info != *"sizes match"* ]] || ! awk -v s="$seconds" 'BEGIN { exit !(s >= 3.5 && s <= 6) }'; then
    echo "FAIL $1: $2: $info"
    failures=$((failures + 1))
  fi
}

mkdir -p "$home/midi" "$home/out"
"$fixtures" "$home/midi" || exit 1
bad="tonecast: Error: Cannot open the file and get the total time. Or the file May be corrupt."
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
check "--output in a missing folder" 1 "" "tonecast: Start Converting Error: 1. Your audio hardware" -- \
  "${run[@]}" --convert "$home/midi/scale.mid" --output "$home/missing/"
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
exit $((failures > 0))
