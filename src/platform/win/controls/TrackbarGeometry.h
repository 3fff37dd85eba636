// Where the parts of a horizontal trackbar lie for a client size and a range:
// the channel, the thumb for a position, and the position under a point.
// Painting and hit-testing both use it.
#pragma once

#include "platform/base/WinTypes.h"

namespace win::controls {

struct TrackbarGeometry {
    static constexpr int kThumbWidth = 11;
    static constexpr int kMaxThumbHeight = 21;
    static constexpr int kChannelHeight = 4;

    RECT client;
    int rangeMin = 0;
    int rangeMax = 100;

    RECT ChannelRect() const;
    RECT ThumbRect(int position) const;
    // The position whose thumb centre is nearest to x, within the range.
    int PositionAtX(int x) const;
    int ThumbCentreX(int position) const;

private:
    int Span() const;
};

}  // namespace win::controls
