#include "support/base/MusicMatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "support/base/WavFile.h"

namespace {

constexpr int kRate = 44100;
// Silence: below two steps of 16 bits. A server that resamples smears a
// dropout's edges but keeps its middle at zero.
constexpr float kSilent = 2.0f / 32768;
// A gap: 1.5 ms of silence or more where the render is well above it.
constexpr std::size_t kGapFrames = 64;
constexpr float kSounding = 0.02f;

std::size_t Onset(const std::vector<float>& s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > 0.01f) return i;
    return s.size();
}

}  // namespace

MusicMatch MatchMusic(const std::vector<float>& render, const std::vector<float>& recorded) {
    MusicMatch match;
    const std::size_t renderOnset = Onset(render);
    const std::size_t recordedOnset = Onset(recorded);
    if (renderOnset == render.size() || recordedOnset == recorded.size()) return match;
    match.found = true;
    // One alignment for the whole file, the best near the first sounds:
    // what is lost later shows as seconds that no longer line up.
    const long base = static_cast<long>(recordedOnset) - static_cast<long>(renderOnset);
    double best = -1;
    for (long d = -64; d <= 64; ++d) {
        const double c = CorrelationOver(render, 0, render.size(), recorded, base + d);
        if (c > best) best = c, match.shift = static_cast<int>(base + d);
    }
    match.recordedSeconds = double(static_cast<long>(recorded.size()) - match.shift) / kRate;

    match.lowest = 1;
    for (std::size_t from = 0, second = 0; from < render.size(); from += kRate, ++second) {
        const std::size_t count = std::min<std::size_t>(kRate, render.size() - from);
        double energy = 0;
        for (std::size_t i = from; i < from + count; ++i) energy += double(render[i]) * render[i];
        if (count < kRate / 10 || std::sqrt(energy / count) < 1e-3) continue;  // nothing to hear
        const double c = CorrelationOver(render, from, count, recorded, match.shift);
        if (c < match.lowest) match.lowest = c, match.lowestSecond = static_cast<int>(second);
    }

    std::size_t run = 0;
    float loudest = 0;
    for (std::size_t i = 0; i < render.size(); ++i) {
        const long j = static_cast<long>(i) + match.shift;
        const float heard =
            j >= 0 && j < static_cast<long>(recorded.size()) ? recorded[static_cast<std::size_t>(j)] : 0;
        if (std::fabs(heard) < kSilent) {
            ++run;
            loudest = std::max(loudest, std::fabs(render[i]));
            continue;
        }
        if (run >= kGapFrames && loudest > kSounding) ++match.gaps;
        run = 0;
        loudest = 0;
    }
    if (run >= kGapFrames && loudest > kSounding) ++match.gaps;
    return match;
}
