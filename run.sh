#!/usr/bin/env bash
# Builds tonecast and starts it: in a real window when a display answers,
# headless otherwise (TONECAST_DISPLAY=headless forces it).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target tonecast
exec build/release/src/app/tonecast "$@"
