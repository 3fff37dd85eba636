// SMPTE time division: the high byte is minus the frame rate (24, 25, 29 for
// 29.97 drop-frame, 30), the low byte the ticks per frame.
#pragma once

#include <cstdint>

namespace midi {

struct SmpteRate {
    // ticks per second = ticksPerSecondNum / secondsNum (29.97 is not whole).
    uint64_t ticksPerSecondNum = 0;
    uint64_t secondsNum = 1;
    int framesPerSecond = 0;  // nominal: 24, 25, 30 (29.97 counts as 30 frames per 1.001 s)
    int ticksPerFrame = 0;
};

inline bool IsValidSmpte(int division) {
    int fps = -static_cast<int8_t>((division >> 8) & 0xFF);
    int tpf = division & 0xFF;
    return (fps == 24 || fps == 25 || fps == 29 || fps == 30) && tpf > 0;
}

inline SmpteRate SmpteRateOf(int division) {
    SmpteRate rate;
    int fps = -static_cast<int8_t>((division >> 8) & 0xFF);
    rate.ticksPerFrame = division & 0xFF;
    if (fps == 29) {
        rate.framesPerSecond = 30;
        rate.ticksPerSecondNum = 30'000ull * rate.ticksPerFrame;
        rate.secondsNum = 1001;
    } else {
        rate.framesPerSecond = fps;
        rate.ticksPerSecondNum = static_cast<uint64_t>(fps) * rate.ticksPerFrame;
        rate.secondsNum = 1;
    }
    return rate;
}

}  // namespace midi
