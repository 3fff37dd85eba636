#!/usr/bin/env bash
# run-parallel-batch.sh TONECAST FIXTURES WAV_INFO MIDI_SUITE: batches
# converted side by side with --jobs, in a fresh home folder: each file's WAV
# is the one converting it alone gives, the lines come in the order the files
# were given, and a signal to the batch reaches every running conversion.
set -uo pipefail
program=$1
fixtures=$2
wav_info=$3
suite=$4
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# run ARGS...: the program in the fresh home, with no display.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u TONECAST_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_STATE_HOME="$home/.local/state" timeout -k 5 120 "$program" "$@"
}
# finished PATH: a readable WAV whose header sizes match its data.
finished() { "$wav_info" "$1" 2>&1 | grep -q "sizes match"; }
seconds_of() { "$wav_info" "$1" | sed -n 's/^seconds //p'; }
# first_fields FILE: the output path of every per-file line.
first_fields() { grep $'\t''music ' "$1" | cut -f1; }

mkdir -p "$home/midi"
"$fixtures" "$home/midi" >/dev/null || exit 1

# Eight different files at four at once: every WAV byte for byte the file
# converted alone, and the lines in the order given.
names=(test-c-major-scale test-2-tracks-type-0 test-2-tracks-type-1 test-multichannel-chords-0
  test-multichannel-chords-1 test-multichannel-chords-2 test-karaoke-kar test-all-gm-percussion)
files=()
for name in "${names[@]}"; do files+=("$suite/$name.mid"); done
mkdir -p "$home/four" "$home/alone"
run --convert "${files[@]}" --output "$home/four/" --jobs 4 >"$home/four.out" 2>"$home/four.err"
status=$?
expected=$(for name in "${names[@]}"; do echo "$home/four/$name.wav"; done)
if [[ $status -ne 0 || $(first_fields "$home/four.out") != "$expected" || -s $home/four.err ]]; then
  fail "eight files at --jobs 4: status $status: $(cat "$home/four.out" "$home/four.err")"
else
  echo "ok   eight files at --jobs 4, lines in the given order"
fi
for name in "${names[@]}"; do
  run --convert "$suite/$name.mid" --output "$home/alone/$name.wav" >/dev/null 2>&1
  cmp -s "$home/alone/$name.wav" "$home/four/$name.wav" || fail "$name.wav of --jobs 4 is not the file converted alone"
done

# A bad file among good ones: the good ones are converted, the bad one's
# message stands in its place, and the status says one failed. The long
# file first ends last, so lines in the order of their ends would show.
bad="tonecast: $home/midi/text.mid: is not a MIDI file (a MIDI file begins with \"MThd\")"
mkdir -p "$home/mixed"
run --convert "$home/midi/speedup.mid" "$home/midi/text.mid" "$home/midi/scale.mid" --output "$home/mixed/" \
  --jobs 3 >"$home/mixed.all" 2>&1
status=$?
expected="$home/mixed/speedup.wav"$'\t'"music 12.2 s"$'\n'"$bad"$'\n'"$home/mixed/scale.wav"$'\t'"music 4.0 s"
printed=$(sed 's/\ttook .*//' "$home/mixed.all")
if [[ $status -ne 1 || $printed != "$expected" ]]; then
  fail "a bad file among good ones: status $status: $(cat "$home/mixed.all")"
else
  echo "ok   a bad file among good ones"
fi
for name in speedup scale; do finished "$home/mixed/$name.wav" || fail "mixed/$name.wav is not finished"; done

# Without --output, from the saved folder with inputs of one name: the same
# names, messages and files as the one-process batch.
mkdir -p "$home/.config/Quillmoor" "$home/saved" "$home/a" "$home/b"
printf '[Option]\nlast_output_folder=%s/saved/\n' "$home" >"$home/.config/Quillmoor/tonecast.ini"
cp "$home/midi/scale.mid" "$home/a/x.mid"
cp "$home/midi/speedup.mid" "$home/b/x.mid"
cp "$home/midi/scale.rmi" "$home/a/x.rmi"
same=("$home/a/x.mid" "$home/b/x.mid" "$home/a/x.rmi")
run --convert "${same[@]}" --jobs 1 >"$home/one.out" 2>"$home/one.err"
mkdir -p "$home/one-process"
mv "$home"/saved/* "$home/one-process/"
run --convert "${same[@]}" --jobs 2 >"$home/two.out" 2>"$home/two.err"
status=$?
if [[ $status -ne 0 || $(first_fields "$home/two.out") != "$(first_fields "$home/one.out")" ||
  $(cat "$home/two.err") != "$(cat "$home/one.err")" || ! -s $home/two.err ]]; then
  fail "names of one batch in the saved folder: status $status: $(cat "$home/two.out" "$home/two.err")" \
    "one process: $(cat "$home/one.out" "$home/one.err")"
else
  echo "ok   the saved folder and inputs of one name, as in one process"
fi
for name in x x-2 x-3; do
  cmp -s "$home/one-process/$name.wav" "$home/saved/$name.wav" || fail "saved/$name.wav differs from one process"
done
rm "$home/.config/Quillmoor/tonecast.ini"

# From here on the card keeps real time, so that conversions are still
# running when they are interrupted.
mkdir -p "$home/.local/state/tonecast"
printf '[Card]\npace=real-time\n' >"$home/.local/state/tonecast/virtual-card.ini"

# wait_for_wavs COUNT FOLDER: true once COUNT files there have started.
wait_for_wavs() {
  for _ in $(seq 600); do
    [[ $(find "$2" -name '*.wav' -size +0 | wc -l) -ge $1 ]] && return 0
    sleep 0.1
  done
  return 1
}

# batch_of PID: the batch's own process below the background job PID (which
# runs env and timeout first).
batch_of() {
  local pid=$1
  for _ in 1 2 3; do
    local found
    found=$(pgrep -P "$pid" -x tonecast) && { echo "$found"; return; }
    pid=$(pgrep -P "$pid" | head -n 1)
  done
}

# A conversion killed from outside: its file is named as failed, the other
# one is converted.
mkdir -p "$home/killed"
run --convert "$home/midi/speedup.mid" "$home/midi/scale.mid" --output "$home/killed/" --jobs 2 \
  >"$home/killed.out" 2>"$home/killed.err" &
batch=$!
wait_for_wavs 2 "$home/killed"
victim=$(pgrep -P "$(batch_of $batch)" -f 'speedup.mid')
kill -KILL $victim
wait $batch
status=$?
if [[ $status -ne 1 || $(cat "$home/killed.err") != *"speedup.mid: the conversion was ended by signal 9"* ]] ||
  ! grep -q "killed/scale.wav"$'\t' "$home/killed.out"; then
  fail "a killed conversion: status $status: $(cat "$home/killed.out" "$home/killed.err")"
else
  echo "ok   a killed conversion"
fi

# interrupt SIGNAL STATUS JOBS COUNT: COUNT copies of the 12-second file at
# JOBS at once, SIGNAL once JOBS have started: every started file is
# finished, no other is started, and the batch ends with STATUS.
interrupt() {
  local signal=$1 expected=$2 jobs=$3 count=$4 folder=$home/$1
  mkdir -p "$folder/in" "$folder/out"
  local inputs=()
  for i in $(seq "$count"); do
    cp "$home/midi/speedup.mid" "$folder/in/$i.mid"
    inputs+=("$folder/in/$i.mid")
  done
  run --convert "${inputs[@]}" --output "$folder/out/" --jobs "$jobs" >"$folder/out.txt" 2>"$folder/err.txt" &
  local batch=$!
  wait_for_wavs "$jobs" "$folder/out"
  local tonecast
  tonecast=$(batch_of $batch)
  kill -s "$signal" "$tonecast"
  wait $batch
  local status=$? started
  started=$(find "$folder/out" -name '*.wav' | wc -l)
  local ok=1
  [[ $status -eq $expected && $started -eq $jobs ]] || ok=0
  # Cut short by the signal: shorter than the music.
  for i in $(seq "$jobs"); do
    finished "$folder/out/$i.wav" && awk -v s="$(seconds_of "$folder/out/$i.wav")" 'BEGIN { exit !(s > 0 && s < 12) }' ||
      ok=0
  done
  [[ $(cat "$folder/err.txt") == *"interrupted; $((count - jobs)) file"*" not converted"* ]] || ok=0
  [[ $(grep -c "mid: the conversion was interrupted" "$folder/err.txt") -eq $jobs ]] || ok=0
  if [[ $ok -eq 0 ]]; then
    fail "$signal to a batch of $jobs jobs: status $status, $started files: $(ls "$folder/out")" \
      "$(cat "$folder/out.txt" "$folder/err.txt")"
  else
    echo "ok   $signal to a batch of $jobs jobs"
  fi
}
interrupt INT 130 4 8
interrupt TERM 143 2 3
interrupt HUP 129 2 3
exit $((failures > 0))
