// The graph's IBasicAudio: kept for the player, which holds it without using
// it, so it only remembers what it is told.
#pragma once

#include "platform/media/PlaybackInterfaces.h"
#include "platform/media/graph/GraphFacet.h"

namespace media {

class GraphAudio final : public GraphFacet<IBasicAudio> {
public:
    using GraphFacet::GraphFacet;

    HRESULT put_Volume(LONG volume) override;
    HRESULT get_Volume(LONG* volume) override;
    HRESULT put_Balance(LONG balance) override;
    HRESULT get_Balance(LONG* balance) override;

private:
    LONG m_volume = 0;
    LONG m_balance = 0;
};

}  // namespace media
