// The full General MIDI SoundFont loaded lazily: the presets a file uses are
// in memory by the end of Open, nothing is read from the SoundFont while the
// music plays, and the sound is the one every sample loaded up front gives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "midi/MidiFixtures.h"
#include "support/base/FileBytes.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SoundFont.h"
#include "platform/media/midi/Synth.h"
#include "platform/media/midi/Testing.h"

namespace midi {

void PrintTo(const PresetId& p, std::ostream* out) { *out << p.bank << ":" << p.program; }

namespace {

using fixtures::TrackBuilder;

constexpr const char* kFluidR3 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

SmfInfo Parse(const fixtures::Bytes& bytes) {
    SmfInfo info;
    SmfError error;
    EXPECT_TRUE(ParseSmf(bytes, info, error)) << error.text;
    return info;
}

fixtures::Bytes SuiteFile(const char* name) {
    const std::string bytes = ReadBytes(std::string(TONECAST_TESTDATA_DIR "/test-midi-files/") + name);
    return {bytes.begin(), bytes.end()};
}

fixtures::Bytes BankMsb(int channel, int value) {
    return {0x00, static_cast<uint8_t>(0xB0 | channel), 0x00, static_cast<uint8_t>(value)};
}

class LazySamples : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFluidR3)) {
            GTEST_SKIP() << kFluidR3 << " is not installed (Debian's fluid-soundfont-gm): the full SoundFont's "
                         << "lazy loading is not tested here";
        }
        testing::OverrideSoundFontPath(kFluidR3);
    }
    void TearDown() override {
        testing::LoadAllSamples(false);
        testing::OverrideSoundFontPath("");
    }
};

TEST_F(LazySamples, TheRenderEqualsTheOneWithEverySampleLoadedUpFront) {
    const struct {
        const char* what;
        fixtures::Bytes file;
    } files[] = {
        {"the scale", fixtures::CMajorScale(1)},
        {"a file that speeds up", fixtures::SpeedUp()},
        {"programs changed during the music", fixtures::ProgramChanges()},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        const SmfInfo info = Parse(file.file);
        std::string error;
        const std::vector<float> lazy = RenderOffline(info, &error, Limiting::Off);
        ASSERT_FALSE(lazy.empty()) << error;
        testing::LoadAllSamples(true);
        const std::vector<float> eager = RenderOffline(info, &error, Limiting::Off);
        testing::LoadAllSamples(false);
        ASSERT_EQ(lazy.size(), eager.size());
        EXPECT_EQ(std::memcmp(lazy.data(), eager.data(), lazy.size() * sizeof(float)), 0);
    }
}

TEST_F(LazySamples, RendersThatShareTheSoundFontKeepTheirSamplesAndPlayOnSeveralThreadsAtOnce) {
    // Every render plays the process's one parse of the SoundFont: one let go
    // leaves the samples another needs, and renders on several threads at
    // once each give the render alone: programs changed during the music,
    // and a drum part changed by a GS sysex.
    const SmfInfo files[] = {Parse(fixtures::ProgramChanges()),
                             Parse(SuiteFile("test-sysex-gs-40-1x-15-drum-part-change.mid"))};
    std::vector<float> alone[2];
    for (int i = 0; i < 2; ++i) {
        alone[i] = RenderOffline(files[i], nullptr, Limiting::Off);
        ASSERT_FALSE(alone[i].empty());
    }
    std::string error;
    std::unique_ptr<MidiRender> waiting[2];
    for (int i = 0; i < 2; ++i) {
        waiting[i] = MidiRender::Create(files[i], error, Limiting::Off);
        ASSERT_TRUE(waiting[i]) << error;
        ASSERT_TRUE(MidiRender::Create(files[i], error, Limiting::Off)) << error;  // made and let go
    }
    std::vector<float> together[4];
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            if (i >= 2) {
                together[i] = RenderOffline(files[i % 2], nullptr, Limiting::Off);
                return;
            }
            std::vector<float> block(4096 * kRenderChannels);
            while (size_t frames = waiting[i]->Render(block.data(), 4096))
                together[i].insert(together[i].end(), block.begin(), block.begin() + frames * kRenderChannels);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(together[i].size(), alone[i % 2].size());
        EXPECT_EQ(std::memcmp(together[i].data(), alone[i % 2].data(), together[i].size() * sizeof(float)), 0);
    }
}

TEST_F(LazySamples, ThePresetsAFileUsesAreLoadedAtOpenAndNothingIsReadWhileItPlays) {
    const SmfInfo music = Parse(fixtures::ProgramChanges());
    std::string error;
    auto render = MidiRender::Create(music, error);
    ASSERT_TRUE(render) << error;
    // The piano of the power-on program, the bass, the strings, the flute; no drum kit: no drums play.
    const std::vector<PresetId> expected = {{0, 0}, {0, 33}, {0, 48}, {0, 73}};
    EXPECT_EQ(render->LoadedPresets(), expected);

    std::vector<float> block(4096 * kRenderChannels);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first pass" : "after a rewind");
        const long opens = SoundFontFileOpens();
        size_t frames = 0;
        while (size_t got = render->Render(block.data(), 4096)) frames += got;
        EXPECT_GT(frames, size_t{3 * kRenderRate});
        EXPECT_EQ(SoundFontFileOpens(), opens) << "a preset's samples were read from the SoundFont during the music";
        ASSERT_TRUE(render->Rewind(error)) << error;
        EXPECT_EQ(render->LoadedPresets(), expected);
    }
}

TEST_F(LazySamples, OpenReadsTheSamplesOfTheFilesPresetsOneByOneNotTheWholeSoundFont) {
    // Five sound effects, which no other render of the process keeps in memory.
    TrackBuilder track;
    for (int channel = 0; channel < 5; ++channel) {
        track.Program(0, channel, 120 + channel).NoteOn(0, channel, 60, 90);
    }
    for (int channel = 0; channel < 5; ++channel) track.NoteOff(channel == 0 ? 480 : 0, channel, 60);
    const SmfInfo info = Parse(fixtures::Smf(0, 480, {track.Build()}));
    long opens[2] = {};
    for (bool all : {false, true}) {
        testing::LoadAllSamples(all);
        const long before = SoundFontFileOpens();
        std::string error;
        auto render = MidiRender::Create(info, error);
        ASSERT_TRUE(render) << error;
        opens[all] = SoundFontFileOpens() - before;
    }
    // The SoundFont's own parse (once in the process, and again when the way
    // of loading samples changes), then each preset on its own.
    EXPECT_GE(opens[false], 1 + 5) << "the presets' samples were not loaded one by one";
    EXPECT_LE(opens[true], 2) << "every sample comes with the SoundFont";
}

TEST_F(LazySamples, ASelectionTheSoundFontLacksLoadsThePresetTheSynthesiserFallsBackTo) {
    TrackBuilder track;
    // Bank 99 does not exist (program 40 of bank 0 plays); the drum channel
    // ignores bank selects, has kit 25 and lacks kit 20 (the standard kit plays).
    track.Raw(BankMsb(0, 99)).Program(0, 0, 40).NoteOn(0, 0, 60, 90).NoteOff(480, 0, 60);
    track.Raw(BankMsb(9, 5)).Program(0, 9, 25).NoteOn(0, 9, 36, 90).NoteOff(480, 9, 36);
    track.Program(0, 9, 20).NoteOn(0, 9, 38, 90).NoteOff(480, 9, 38);
    std::string error;
    auto render = MidiRender::Create(Parse(fixtures::Smf(0, 480, {track.Build()})), error);
    ASSERT_TRUE(render) << error;
    const std::vector<PresetId> expected = {{0, 40}, {128, 0}, {128, 25}};
    EXPECT_EQ(render->LoadedPresets(), expected);
}

}  // namespace
}  // namespace midi
