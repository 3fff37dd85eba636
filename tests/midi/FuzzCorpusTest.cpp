// The fuzzer's findings and seeds (fuzz/corpus, see scripts/fuzz), read on
// every test pass: each file is refused with an error, or read with a length
// a WAV file can hold and an image that reads back the same and that the
// sequencer plays to its end.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "platform/media/midi/ParsedSoundFont.h"
#include "platform/media/midi/SmfLimits.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/media/midi/SmfSequencer.h"

namespace midi {
namespace {

const std::string kCorpusDir = std::string(TONECAST_SOURCE_DIR) + "/fuzz/corpus";

TEST(FuzzCorpus, EveryFileIsRefusedOrReadWithASaneLengthAndPlayedToItsEnd) {
    ASSERT_TRUE(std::filesystem::is_directory(kCorpusDir)) << kCorpusDir;
    // No SoundFont: it takes every message and sounds none.
    fluid_settings_t* settings = nullptr;
    std::string why;
    fluid_synth_t* synth = NewSynth(true, settings, why);
    ASSERT_NE(synth, nullptr) << why;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpusDir)) {
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        SmfInfo info;
        SmfError error;
        if (!ReadSmf(entry.path().string(), info, error)) {
            EXPECT_NE(error.kind, SmfError::Kind::None);
            EXPECT_FALSE(error.text.empty());
            continue;
        }
        EXPECT_GE(info.length, 0);
        EXPECT_LE(info.length, kMaxLength);
        EXPECT_GE(info.lastNoteTime, 0);
        EXPECT_LE(info.lastNoteTime, info.length);
        SmfInfo image;
        ASSERT_TRUE(ParseSmf(info.image, image, error)) << error.text;
        EXPECT_EQ(image.length, info.length);
        EXPECT_EQ(image.lastNoteTime, info.lastNoteTime);
        SmfSequencer sequencer(info.image);
        sequencer.PlayUntil(INT64_MAX, synth);
        EXPECT_TRUE(sequencer.Done());
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace midi
