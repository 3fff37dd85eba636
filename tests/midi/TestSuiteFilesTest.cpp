// The public MIDI test suite: each file says in its own text what a player
// should do. Every file either reads with the right length or is refused
// with a clear error; none crashes or hangs the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/media/midi/SmfReader.h"

namespace midi {
namespace {

const std::string kSuiteDir = std::string(TONECAST_TESTDATA_DIR) + "/test-midi-files";

struct Expected {
    int64_t length = -1;  // -1: refused
    SmfError::Kind kind = SmfError::Kind::None;
};

// Worked out from the files' own bytes (all at 120 bpm, 96 ticks a quarter):
const std::map<std::string, Expected> kKnown = {
    // C5 for a quarter, then silence for a half note before the track ends.
    {"test-track-length.mid", {15'000'000}},
    // Eight quarter notes; the stray byte after the track is forgiven.
    {"test-corrupt-file-extra-byte.mid", {40'000'000}},
    {"test-running-status-sysex.mid", {40'000'000}},
    {"test-vlq-4-byte.mid", {40'000'000}},
    // A quarter's rest, then eight quarters: 4.5 s a track; format 2 plays
    // them one after another.
    {"test-2-tracks-type-1.mid", {45'000'000}},
    {"test-2-tracks-type-0.mid", {45'000'000}},
    {"test-2-tracks-type-2.mid", {90'000'000}},
    {"test-empty.mid", {0}},
    {"test-empty-file.mid", {-1, SmfError::Kind::NotMidi}},
    {"test-not-a-midi-file.mid", {-1, SmfError::Kind::NotMidi}},
    {"test-syx-7e-06-01-id-request.syx", {-1, SmfError::Kind::NotMidi}},
    {"test-corrupt-file-missing-byte.mid", {-1, SmfError::Kind::Truncated}},
    {"test-illegal-message-f4.mid", {-1, SmfError::Kind::BadEvent}},
    {"test-illegal-message-f5.mid", {-1, SmfError::Kind::BadEvent}},
    {"test-illegal-message-all.mid", {-1, SmfError::Kind::BadEvent}},
};

TEST(MidiTestSuite, EveryFileReadsOrIsRefusedClearly) {
    ASSERT_TRUE(std::filesystem::is_directory(kSuiteDir)) << kSuiteDir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSuiteDir)) {
        std::string name = entry.path().filename().string();
        if (name == "LICENSE.md") continue;
        ++files;
        SCOPED_TRACE(name);
        SmfInfo info;
        SmfError error;
        bool read = ReadSmf(entry.path().string(), info, error);
        auto known = kKnown.find(name);
        if (known != kKnown.end() && known->second.kind != SmfError::Kind::None) {
            EXPECT_FALSE(read);
            EXPECT_EQ(error.kind, known->second.kind) << error.text;
            EXPECT_FALSE(error.text.empty());
            continue;
        }
        // Every other file of the suite is a playable file.
        ASSERT_TRUE(read) << error.text;
        if (known != kKnown.end() && known->second.length >= 0) {
            EXPECT_EQ(info.length, known->second.length);
        }
        EXPECT_LE(info.lastNoteTime, info.length);
        // The image the player gets reads back the same.
        SmfInfo image;
        ASSERT_TRUE(ParseSmf(info.image, image, error)) << error.text;
        EXPECT_EQ(image.length, info.length);
    }
    EXPECT_GT(files, 0);
}

TEST(MidiTestSuite, IllegalSystemMessagesOfKnownSizeAreSkipped) {
    for (const char* name : {"test-illegal-message-f1-xx.mid", "test-illegal-message-f2-xx-xx.mid",
                             "test-illegal-message-f8.mid", "test-illegal-message-fe.mid"}) {
        SCOPED_TRACE(name);
        SmfInfo info;
        SmfError error;
        ASSERT_TRUE(ReadSmf(kSuiteDir + "/" + name, info, error)) << error.text;
        EXPECT_EQ(info.length, 40'000'000);  // still the whole scale
    }
}

}  // namespace
}  // namespace midi
