/*
 * Checks GUID text conversion both ways, at compile time through MakeGuid and at run time through
 * ParseGuid and GuidToString, with one constant as the shared reference value.
 */
#include <gtest/gtest.h>

#include "platform/com/Guid.h"

namespace {

constexpr GUID kWavDest = com::MakeGuid("{3C78B8E2-6C4D-11D1-ADE2-0000F8754B97}");
static_assert(kWavDest.Data1 == 0x3C78B8E2 && kWavDest.Data2 == 0x6C4D && kWavDest.Data3 == 0x11D1);
// The last two groups fill Data4 in written order, so "ADE2" gives 0xAD, then 0xE2.
static_assert(kWavDest.Data4[0] == 0xAD && kWavDest.Data4[1] == 0xE2 && kWavDest.Data4[7] == 0x97);

TEST(Guid, ParsesRegistryFormAndPrintsItBack) {
    EXPECT_EQ(com::GuidToString(kWavDest), "{3C78B8E2-6C4D-11D1-ADE2-0000F8754B97}");
    GUID lower;
    // Parsing takes text without braces and in lower case; printing gives braces and capitals.
    ASSERT_TRUE(com::ParseGuid("3c78b8e2-6c4d-11d1-ade2-0000f8754b97", lower));
    EXPECT_EQ(lower, kWavDest);
}

TEST(Guid, RefusesMalformedText) {
    for (const char* bad : {"", "{3C78B8E2-6C4D-11D1-ADE2-0000F8754B97", "3C78B8E2-6C4D-11D1-ADE2-0000F8754B9",
                            "{3C78B8E2-6C4D-11D1-ADE2-0000F8754B97}x", "{3C78B8E2_6C4D-11D1-ADE2-0000F8754B97}",
                            "{3C78B8EG-6C4D-11D1-ADE2-0000F8754B97}"}) {
        GUID g;
        EXPECT_FALSE(com::ParseGuid(bad, g)) << bad;
    }
}

}  // namespace
