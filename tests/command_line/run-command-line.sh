#!/usr/bin/env bash
# run-command-line.sh TONECAST VERSION: runs the program with each case's
# arguments and environment, in a fresh home folder, and checks its exit
# status and what it printed.
set -uo pipefail
program=$1
version=$2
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
check "--help names the audio choice" 0 "TONECAST_AUDIO" "" -- "${run[@]}" --help
check "--help names the settings file" 0 "$home/.config/Quillmoor/tonecast.ini" "" -- "${run[@]}" -h
check "an unknown option" 2 "" "unknown option '--bogus'" -- "${run[@]}" --bogus
check "an argument" 2 "" "unexpected argument 'song.mid'" -- "${run[@]}" song.mid
check "no display set" 1 "" "set TONECAST_DISPLAY=headless" -- "${run[@]}"
check "gtk asked for, no display set" 1 "" "no display could be opened" -- env TONECAST_DISPLAY=gtk "${run[@]}"
check "a display that does not answer" 1 "" "DISPLAY=:4242" -- env DISPLAY=:4242 "${run[@]}"
if [[ -e $home/.config/Quillmoor ]]; then
  echo "FAIL a run that could not start wrote settings"
  failures=$((failures + 1))
fi
exit $((failures > 0))
