#!/usr/bin/env bash
# Builds tonecast with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. The tests run headless; the real-window tests run inside
# an Xvfb server started here, with the openbox window manager managing it
# (scripts/with-openbox), as on a desktop. Extra arguments go to ctest (-R
# NAME runs one).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTONECAST_SANITIZE=ON -DTONECAST_WERROR=ON >/dev/null
cmake --build build/test
# Two tests more than the cores: several tests spend their time waiting (a
# conversion at real time, a sound server's answer), and the cores would idle.
jobs=$(($(nproc) + 2))
# Leaks inside system libraries (GLib, fontconfig, GTK) are not ours.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1"
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/with-openbox \
  ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"
