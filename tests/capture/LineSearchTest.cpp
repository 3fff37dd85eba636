/*
 * Runs a table of line names through IsLoopbackLineName and compares each answer with the expected
 * one, printing the name of a row that fails.
 */
#include <gtest/gtest.h>

#include "capture/CaptureDeviceList.h"

TEST(LineSearch, LoopBackNamesMatchInAnyCaseAndOthersDoNot) {
    const struct {
        const char* name;
        bool loopback;
    } cases[] = {
        {"Stereo Mix", true},  {"Wave Out Mix", true},
        {"What U Hear", true}, {"what u hear", true},
        {"Mixer", true},       {"Output", true},
        {"WAVE", true},        {"Mono Mix", true},
        {"Line In", false},    {"Microphone", false},
        {"CD Audio", false},   {"Aux", false},
        {"WhatUHear", false},  {"", false},
    };
    // Spaces count in the match: "What U Hear" is accepted while "WhatUHear" and the empty name
    // are not.
    for (const auto& c : cases) EXPECT_EQ(c.loopback, IsLoopbackLineName(c.name)) << c.name;
}
