// The fuzzer's findings and seeds (fuzz/corpus, see scripts/fuzz), read on
// every test pass: each file is refused with an error, or read with a length
// a WAV file can hold and an image that reads back the same.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/media/midi/SmfLimits.h"
#include "platform/media/midi/SmfReader.h"

namespace midi {
namespace {

const std::string kCorpusDir = std::string(TONECAST_SOURCE_DIR) + "/fuzz/corpus";

TEST(FuzzCorpus, EveryFileIsRefusedOrReadWithASaneLength) {
    ASSERT_TRUE(std::filesystem::is_directory(kCorpusDir)) << kCorpusDir;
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
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace midi
