// Media files made at test time with GStreamer's own encoders, so that no
// binary clip is kept in the tree: a Theora and Vorbis clip in Ogg with the
// colour bars of videotestsrc, a sound-only Ogg Vorbis file and a WAV file.
#pragma once

#include <string>
#include <vector>

namespace clips {

struct ClipShape {
    int width = 320;
    int height = 240;
    int framesPerSecond = 25;
    double seconds = 1.0;
    bool video = true;
    bool sound = true;
};

// An Ogg file (Theora video, Vorbis sound) as `shape` says; false when
// GStreamer could not write it.
bool WriteOggClip(const std::string& path, const ClipShape& shape);
// 44.1 kHz 16-bit stereo. The sound of every clip is white noise, which
// matches itself at one shift only.
bool WriteWavClip(const std::string& path, double seconds);

// The colour bars' centres, left to right, at the top of the picture, as
// 0x00RRGGBB: white, yellow, cyan, green, magenta, red, blue.
const std::vector<unsigned>& BarColours();
// The x of bar `index`'s centre in a picture `width` wide.
int BarCentre(int index, int width);

// The left channel of the file's first sound stream as GStreamer decodes it
// (44.1 kHz floats); empty when it cannot.
std::vector<float> DecodeLeftChannel(const std::string& path);

// While it lives, decoders no longer pick the element `factory` (a decoder
// that is missing); the rank comes back at the end.
class HiddenDecoder {
public:
    explicit HiddenDecoder(const char* factory);
    ~HiddenDecoder();
    HiddenDecoder(const HiddenDecoder&) = delete;
    HiddenDecoder& operator=(const HiddenDecoder&) = delete;

private:
    void* m_factory = nullptr;
    unsigned m_rank = 0;
};

}  // namespace clips
