#!/usr/bin/env bash
# run-command-options.sh TONECAST FIXTURES WAV_INFO: the options of --convert
# as a user of other converters writes them (anywhere, with '=' or apart,
# '--', '-' for standard input and output), what each one does, and the exit
# status after Ctrl+C.
set -uo pipefail
program=$1
fixtures=$2
wav_info=$3
source "$(dirname "$0")/checks.sh"
run=(timeout -k 5 60 "$program")
mkdir -p "$home/midi" "$home/out"
"$fixtures" "$home/midi" || exit 1
scale=$home/midi/scale.mid

# Arguments that make no sense: status 2, nothing converted.
while IFS='|' read -r what pattern args; do
  read -r -a words <<<"$args"
  check "$what" 2 "" "$pattern" -- "${run[@]}" "${words[@]}"
done <<'CASES'
--jobs of nothing|--jobs needs a number of conversions at once|--convert a.mid --jobs 0
--jobs=NOT-A-NUMBER|not 'many'|--convert a.mid --jobs=many
-j without its number|-j needs a number|--convert a.mid -j
--force and --no-clobber|cannot both be given|--convert a.mid --force -n
a flag given a value|option '--quiet' takes no value|--convert a.mid --quiet=yes
a name like an option|put '--' before it|--convert -x.mid
an option of --convert alone|--output is an option of --convert|--output x.wav a.mid
two inputs from standard input|can be read only once|--convert - -
--output - for two files|writes one WAV to standard output|--convert a.mid b.mid --output -
a rate too low|--rate needs a sample rate in Hz, 22050 to 96000, not '8000'|--convert a.mid --rate 8000
a form not offered|--format is one of wav16, wav24, wav32f, flac, flac24, not 'mp3'|--convert a.mid --format=mp3
CASES
check "--help among the files" 0 "Options of --convert" "" -- "${run[@]}" --convert a.mid --help

# The same conversion, however the options are written.
i=0
while IFS= read -r args; do
  i=$((i + 1))
  read -r -a words <<<"${args//@/$home}"
  check "options written as: $args" 0 "$home/out/form$i.wav"$'\t'"music 4.0 s" "" -- "${run[@]}" "${words[@]}"
  expect_wav "the file of: $args" "$home/out/form$i.wav"
done <<'FORMS'
--convert @/midi/scale.mid --output @/out/form1.wav
@/midi/scale.mid --output=@/out/form2.wav --convert
-o @/out/form3.wav --convert -- @/midi/scale.mid
--convert -o@/out/form4.wav -j1 @/midi/scale.mid
FORMS
cp "$scale" "$home/midi/-x.mid"
check "a file whose name starts with '-', after --" 0 "$home/out/-x.wav"$'\t' "" -- \
  env --chdir="$home/midi" timeout -k 5 60 "$(realpath "$program")" --convert --output "$home/out/" -- -x.mid
expect_wav "the file of -x.mid" "$home/out/-x.wav"

# Each form and rate, read back: the header says what was asked for, and the
# music is as long as in the card's own form.
field() { od -An -t u"$2" -j "$1" -N "$2" "$3" | tr -d ' '; }
seconds_of() { "$wav_info" "$1" | sed -n 's/^seconds //p'; }
in_home "${run[@]}" --convert "$scale" -o "$home/out/card.wav" >/dev/null 2>&1
while read -r form rate bits code; do
  out=$home/out/form-$form-$rate.wav
  check "--format $form --rate $rate" 0 "$out"$'\t' "" -- "${run[@]}" --convert --format "$form" --rate "$rate" \
    "$scale" -o "$out"
  got="$(field 20 2 "$out") $(field 24 4 "$out") $(field 34 2 "$out")"
  if [[ $got != "$code $rate $bits" ]] ||
     ! awk -v a="$(seconds_of "$out")" -v b="$(seconds_of "$home/out/card.wav")" 'BEGIN { exit !(a - b < 0.01 && b - a < 0.01) }'; then
    echo "FAIL the $form file at $rate Hz: format, rate, bits $got; $(seconds_of "$out") s"
    failures=$((failures + 1))
  fi
done <<'FORMS'
wav16 48000 16 1
wav24 44100 24 1
wav32f 96000 32 3
FORMS
check "--format flac into a folder" 0 "$home/out/scale.flac"$'\t' "" -- "${run[@]}" --convert --format flac \
  "$scale" -o "$home/out/"
[[ $(head -c 4 "$home/out/scale.flac") == fLaC ]] || { echo "FAIL no FLAC stream"; failures=$((failures + 1)); }
[[ -z $(find "$home/out" -name '*.recording.wav') ]] || { echo "FAIL a recording was left behind"; failures=$((failures + 1)); }

# A batch side by side passes the form on to each conversion.
mkdir -p "$home/out/side"
check "--jobs 2 --format flac" 0 "$home/out/side/my.song.flac"$'\t' "" -- "${run[@]}" --convert --jobs 2 \
  --format flac "$scale" "$home/midi/my.song.mid" -o "$home/out/side/"
for name in scale my.song; do
  [[ $(head -c 4 "$home/out/side/$name.flac") == fLaC ]] || { echo "FAIL $name.flac of the batch"; failures=$((failures + 1)); }
done

# Standard input and output.
check "a MIDI file from standard input" 0 "$home/out/piped-in.wav"$'\t' "" -- \
  sh -c '"$@" <"$0"' "$scale" "${run[@]}" --convert - --output "$home/out/piped-in.wav"
expect_wav "the file read from standard input" "$home/out/piped-in.wav"
in_home "${run[@]}" --convert "$scale" --output - 2>"$home/stream.err" | cat >"$home/out/stream.wav"
status=${PIPESTATUS[0]}
in_home "${run[@]}" --convert "$scale" --output "$home/out/alone.wav" >/dev/null 2>&1
if [[ $status -ne 0 ]] || ! cmp -s "$home/out/stream.wav" "$home/out/alone.wav" ||
   [[ $(<"$home/stream.err") != *$'\t'"music 4.0 s"* ]]; then
  echo "FAIL --output - through a pipe: status $status, $(cmp "$home/out/stream.wav" "$home/out/alone.wav" 2>&1)," \
       "stderr: $(<"$home/stream.err")"
  failures=$((failures + 1))
else
  echo "ok   --output - through a pipe: the bytes of the same file written"
fi

# What is done with an output file that exists.
printf 'keep me' >"$home/out/kept.wav"
check "--no-clobber keeps an existing file" 1 "" "kept.wav exists; kept as it is (--no-clobber)" -- \
  "${run[@]}" --convert --no-clobber "$scale" --output "$home/out/kept.wav"
[[ $(<"$home/out/kept.wav") == "keep me" ]] || { echo "FAIL --no-clobber wrote over the file"; failures=$((failures + 1)); }
check "an existing file is replaced, and a line says so" 0 "$home/out/kept.wav"$'\t' \
  "kept.wav exists; replacing it (--no-clobber keeps it)" -- "${run[@]}" --convert "$scale" --output "$home/out/kept.wav"
check "--force replaces without a word" 0 "$home/out/kept.wav"$'\t' "" -- \
  "${run[@]}" --convert -f "$scale" --output "$home/out/kept.wav"
expect_wav "the file replaced with --force" "$home/out/kept.wav"

# How much is said.
check "--quiet says nothing when all is well" 0 "" "" -- \
  "${run[@]}" --convert -q "$scale" --output "$home/out/kept.wav"
check "--quiet still says what went wrong" 1 "" "missing.mid: there is no such file" -- \
  "${run[@]}" --convert --quiet "$home/midi/missing.mid" --output "$home/out/"
check "--verbose says what is recorded and where" 0 "$home/out/loud.wav"$'\t' \
  "scale.mid: music 4.0 s; recording " -- "${run[@]}" --convert -v "$scale" --output "$home/out/loud.wav"

# Each message names its file and says what is wrong with it.
mkdir -p "$home/midi/folder.mid"
: >"$home/midi/empty.mid"
while IFS='|' read -r name why; do
  check "a file that $why" 1 "" "$name: $why" -- "${run[@]}" --convert "$home/midi/$name" --output "$home/out/"
done <<'FILES'
missing.mid|there is no such file
folder.mid|is a folder, not a MIDI file
empty.mid|is empty, not a MIDI file
text.mid|is not a MIDI file (a MIDI file begins with "MThd")
FILES
# The devices and lines, listed and chosen by number or name.
check "--list-devices" 0 "0: Virtual Sound Card"$'\n'"   0: Stereo Mix"$'\n'"   1: Microphone" "" -- \
  "${run[@]}" --list-devices
check "--device and --line by name" 0 "$home/out/mic.wav"$'\t' "line Microphone, into $home/out/mic.wav" -- \
  "${run[@]}" --convert -v --device=virtual --line micro "$scale" -o "$home/out/mic.wav"
check "--line by number" 0 "$home/out/line-in.wav"$'\t' "line Line In, into" -- \
  "${run[@]}" --convert -v --line 2 "$scale" -o "$home/out/line-in.wav"
check "a line that is not there" 2 "" "no line '7' in 3; tonecast --list-devices lists them" -- \
  "${run[@]}" --convert --line 7 "$scale" -o "$home/out/none.wav"
[[ ! -e $home/out/none.wav ]] || { echo "FAIL a refused line still recorded"; failures=$((failures + 1)); }
# The SoundFont: the command line's over the settings' over the system's, and
# one that cannot be played with is named once.
check "--verbose names the SoundFont" 0 "$home/out/sf.wav"$'\t' "tonecast: SoundFont /" -- \
  "${run[@]}" --convert -v "$scale" -o "$home/out/sf.wav"
mkdir -p "$home/.config/Quillmoor"
printf '[Option]\nsoundfont=%s/settings.sf2\n' "$home" >"$home/.config/Quillmoor/tonecast.ini"
check "the settings' SoundFont" 1 "" "The General MIDI SoundFont $home/settings.sf2 is missing" -- \
  "${run[@]}" --convert "$scale" -o "$home/out/sf.wav"
check "--soundfont over the settings'" 1 "" "The General MIDI SoundFont $home/midi/gone.sf2 is missing" -- \
  "${run[@]}" --convert --soundfont "$home/midi/gone.sf2" "$scale" -o "$home/out/sf.wav"
check "--soundfont naming a file that is not one" 1 "" "$home/midi/text.mid is not a SoundFont" -- \
  "${run[@]}" --convert --soundfont="$home/midi/text.mid" "$scale" -o "$home/out/sf.wav"
rm "$home/.config/Quillmoor/tonecast.ini"
check "a misspelt TONECAST_AUDIO is said, and the default used" 0 "$home/out/bogus.wav"$'\t' \
  "TONECAST_AUDIO=bogus is not a choice" -- env TONECAST_AUDIO=bogus "${run[@]}" --convert "$scale" \
  --output "$home/out/bogus.wav"

# Ctrl+C in the middle: the recording is finished, named, and the status is
# 130. At real time, so that it is still recording when the signal comes.
mkdir -p "$home/.local/state/tonecast"
printf '[Card]\npace=real-time\n' >"$home/.local/state/tonecast/virtual-card.ini"
# On a terminal a progress line follows the recording (on a pipe, as in the
# cases above, there is none). script(1), from bsdutils, gives the terminal.
progress=$(in_home script -qec "$(printf '%q ' "$program" --convert "$scale" -o "$home/out/tty.wav")" /dev/null |
  tr '\r' '\n')
if [[ $progress != *"converting scale.mid  "*"% of 00:00:04, "*"x real time"* ]]; then
  echo "FAIL no progress line on a terminal: $progress"
  failures=$((failures + 1))
else
  echo "ok   a progress line on a terminal"
fi
env -u DISPLAY -u WAYLAND_DISPLAY -u TONECAST_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_STATE_HOME="$home/.local/state" "$program" --convert "$home/midi/speedup.mid" \
  --output "$home/out/stopped.wav" >"$home/stopped.out" 2>"$home/stopped.err" &
converting=$!
for _ in $(seq 300); do
  [[ -s $home/out/stopped.wav ]] && break
  sleep 0.1
done
sleep 1
kill -INT "$converting"
wait "$converting"
status=$?
info=$("$wav_info" "$home/out/stopped.wav" 2>&1)
if [[ $status -ne 130 ]] || [[ $(<"$home/stopped.err") != *"speedup.mid: stopped by Interrupt; $home/out/stopped.wav holds the first"* ]] ||
   [[ $info != *"sizes match"* ]]; then
  echo "FAIL Ctrl+C during a conversion: status $status, stderr: $(<"$home/stopped.err"), file: $info"
  failures=$((failures + 1))
else
  echo "ok   Ctrl+C during a conversion: status 130, a finished file, named"
fi
exit $((failures > 0))
