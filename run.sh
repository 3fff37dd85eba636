#!/usr/bin/env bash
# Builds tonecast and starts it in a real window; where no display answers it
# says so and stops (TONECAST_DISPLAY=headless runs it without a window).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target tonecast
exec build/release/src/app/tonecast "$@"
