#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ParallelBatch.h"
#include "support/TempHome.h"

namespace {

std::string FileOf(const TempHome& home, const std::string& name, std::size_t bytes) {
    const std::string path = home.Home() + "/" + name;
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    return path;
}

}  // namespace

// A batch lasts as long as its longest conversion at least: a large file
// given last must not wait for a free job behind the small ones.
TEST(BatchStartOrderTest, TheLargestFilesStartFirstAndEqualOnesKeepTheirOrder) {
    TempHome home;
    const std::vector<std::string> files = {
        FileOf(home, "small.mid", 10),     FileOf(home, "medium-a.mid", 500), home.Home() + "/missing.mid",
        FileOf(home, "medium-b.mid", 500), FileOf(home, "large.mid", 9000),
    };
    EXPECT_EQ(ParallelBatch::StartOrder(files), (std::vector<std::size_t>{4, 1, 3, 0, 2}));
}
