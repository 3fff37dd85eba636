#!/usr/bin/env bash
# run-script.sh DRIVER SCRIPT FIXTURES WAV_INFO: plays SCRIPT in a fresh home
# folder (with a ~/Music folder, and the MIDI files and the clip with pictures,
# clip.ogg, that the FIXTURES program writes in ~/midi) and checks the result
# against the script's own comments:
#   #> TEXT                      a line the driver must print (in this order)
#   #! exit N                    the exit code expected (default 0)
#   #! absent TEXT               a line the driver must not print
#   #! file PATH                 a file that must exist afterwards (~ is the home folder)
#   #! wav PATH MIN_S MAX_S      a finished WAV file: its header's sizes match the
#                                file, and its data lasts MIN_S to MAX_S seconds
#   #! png PATH W H              a PNG picture of W x H pixels (a screenshot of the
#                                window that was on top)
#   #! pace PACE                 the built-in card's pace (free or real-time), set in
#                                its mixer file before the start
set -uo pipefail
driver=$1
script=$2
fixtures=$3
wav_info=$4
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Music" "$home/midi" "$home/out"
"$fixtures" "$home/midi" || exit 1
pace=$(sed -n 's/^#! pace //p' "$script" | tail -n 1)
if [[ -n $pace ]]; then
  mkdir -p "$home/.local/state/tonecast"
  printf '[Card]\npace=%s\n' "$pace" >"$home/.local/state/tonecast/virtual-card.ini"
fi
output=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" "$driver" "$script" 2>&1)
status=$?
printf '%s\n' "$output"

expected_status=$(sed -n 's/^#! exit \([0-9]*\)$/\1/p' "$script" | tail -n 1)
expected_status=${expected_status:-0}
if [[ $status -ne $expected_status ]]; then
  echo "run-script: the driver exited with $status, expected $expected_status"
  exit 1
fi

remaining=$output
while IFS= read -r expected; do
  expected=${expected#\#> }
  expected=${expected//\~/$home}
  rest=${remaining#*"$expected"}
  if [[ "$rest" == "$remaining" ]]; then
    echo "run-script: expected output line not found (in order): $expected"
    exit 1
  fi
  remaining=$rest
done < <(grep '^#> ' "$script")

while IFS= read -r unwanted; do
  unwanted=${unwanted//\~/$home}
  if grep -qxF -- "$unwanted" <<<"$output"; then
    echo "run-script: the driver printed a line it must not print: $unwanted"
    exit 1
  fi
done < <(sed -n 's/^#! absent //p' "$script")

while IFS= read -r path; do
  path=${path/#\~/$home}
  if [[ ! -s "$path" ]]; then
    echo "run-script: expected file missing or empty: $path"
    exit 1
  fi
done < <(sed -n 's/^#! file //p' "$script")

while IFS= read -r check; do
  max=${check##* }
  check=${check% *}
  min=${check##* }
  path=${check% *}
  path=${path/#\~/$home}
  if ! info=$("$wav_info" "$path"); then
    echo "run-script: not a WAV file: $path"
    exit 1
  fi
  if [[ $info != *"sizes match"* ]]; then
    echo "run-script: the header's sizes do not match the file: $path"
    exit 1
  fi
  seconds=$(sed -n 's/^seconds //p' <<<"$info")
  if ! awk -v s="$seconds" -v lo="$min" -v hi="$max" 'BEGIN { exit !(s >= lo && s <= hi) }'; then
    echo "run-script: $path holds $seconds s, expected $min to $max s"
    exit 1
  fi
done < <(sed -n 's/^#! wav //p' "$script")
while read -r path width height; do
  path=${path/#\~/$home}
  # The size is the first thing in a PNG: big-endian words at bytes 16 and 20.
  size=$(od -An -tu1 -j16 -N8 "$path" 2>/dev/null |
    awk '{ printf "%d %d", ((($1*256+$2)*256+$3)*256+$4), ((($5*256+$6)*256+$7)*256+$8) }')
  if [[ $size != "$width $height" ]]; then
    echo "run-script: $path is ${size:-not a picture}, expected $width $height"
    exit 1
  fi
done < <(sed -n 's/^#! png //p' "$script")
exit 0
