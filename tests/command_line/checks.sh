# What the command-line tests share, sourced after they have set `program`
# and `wav_info`: a fresh home folder, `check` for one run of the program, and
# `expect_wav` for the recording it made.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failures=0

# in_home COMMAND...: runs it as a user of the fresh home, without a display.
in_home() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u TONECAST_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_STATE_HOME="$home/.local/state" "$@"
}

# check WHAT STATUS STDOUT-PATTERN STDERR-PATTERN -- ENV... : an empty pattern
# means nothing may be printed there. A program that hangs is stopped and fails.
check() {
  local what=$1 expected=$2 out_pattern=$3 err_pattern=$4
  shift 5
  local out err status
  out=$(in_home "$@" 2>"$home/stderr")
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

