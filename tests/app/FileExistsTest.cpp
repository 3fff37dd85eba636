/*
 * Runs ConverterDialog::FileExists over a readable file, a missing one, a folder and an empty
 * path, and expects true for the first alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "dialog/ConverterDialog.h"
#include "support/TempHome.h"

TEST(FileExists, OnlyAFileThatCanBeOpenedForReadingExists) {
    TempHome home;
    const std::string file = home.Home() + "/take.wav";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // looked for.
    std::ofstream(file) << "RIFF";
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {file, true},
        {home.Home() + "/missing.wav", false},
        {home.Home(), false},  // a folder is not a file
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.exists, ConverterDialog::FileExists(c.path.c_str())) << c.path;
}
