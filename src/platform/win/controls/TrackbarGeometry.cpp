/*
 * Converts between trackbar positions and pixels, with ChannelRect and Span as the common scale.
 * ThumbCentreX and PositionAtX undo each other up to rounding, so a change to one needs the
 * matching change in the other. An empty range puts the thumb at the channel's left end and yields
 * rangeMin.
 */
#include "platform/win/controls/TrackbarGeometry.h"

#include <algorithm>

namespace win::controls {

RECT TrackbarGeometry::ChannelRect() const {
    // The channel leaves room at both ends for half a thumb and a little air.
    const int margin = kThumbWidth / 2 + 3;
    const int middle = (client.top + client.bottom) / 2;
    RECT rc{client.left + margin, middle - kChannelHeight / 2, client.right - margin,
            middle - kChannelHeight / 2 + kChannelHeight};
    if (rc.right <= rc.left) rc.right = rc.left + 1;
    return rc;
}

int TrackbarGeometry::Span() const {
    const RECT channel = ChannelRect();
    return std::max(1, static_cast<int>(channel.right - channel.left - 1));
}

int TrackbarGeometry::ThumbCentreX(int position) const {
    const RECT channel = ChannelRect();
    const int range = rangeMax - rangeMin;
    if (range <= 0) return channel.left;
    const long long offset = static_cast<long long>(std::clamp(position, rangeMin, rangeMax) - rangeMin) * Span();
    // Half the divisor is added to round to nearest. A client 217 wide has a Span of 200, so
    // position 25 of 0 to 100 lies at 8 + 50 = 58.
    return channel.left + static_cast<int>((offset + range / 2) / range);
}

RECT TrackbarGeometry::ThumbRect(int position) const {
    // Client heights of 10, 20 and 30 give thumbs 8, 14 and 21 high.
    const int height = std::clamp(static_cast<int>(client.bottom - client.top) - 6, 8, kMaxThumbHeight);
    const int top = client.top + (client.bottom - client.top - height) / 2;
    const int left = ThumbCentreX(position) - kThumbWidth / 2;
    return RECT{left, top, left + kThumbWidth, top + height};
}

int TrackbarGeometry::PositionAtX(int x) const {
    const RECT channel = ChannelRect();
    const int range = rangeMax - rangeMin;
    if (range <= 0) return rangeMin;
    const long long offset = std::clamp(x - static_cast<int>(channel.left), 0, Span());
    const long long scaled = (offset * range + Span() / 2) / Span();
    return std::clamp(rangeMin + static_cast<int>(scaled), rangeMin, rangeMax);
}

}  // namespace win::controls
