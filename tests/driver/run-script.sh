#!/usr/bin/env bash
# run-script.sh DRIVER SCRIPT FIXTURES: plays SCRIPT in a fresh home folder
# (with a ~/Music folder, and the MIDI files that the FIXTURES program writes
# in ~/midi) and checks the result against the script's own comments:
#   #> TEXT         a line the driver must print (in this order)
#   #! exit N       the exit code expected (default 0)
#   #! file PATH    a file that must exist afterwards (~ is the home folder)
set -uo pipefail
driver=$1
script=$2
fixtures=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Music" "$home/midi" "$home/out"
"$fixtures" "$home/midi" || exit 1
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

while IFS= read -r path; do
  path=${path/#\~/$home}
  if [[ ! -s "$path" ]]; then
    echo "run-script: expected file missing or empty: $path"
    exit 1
  fi
done < <(sed -n 's/^#! file //p' "$script")
exit 0
