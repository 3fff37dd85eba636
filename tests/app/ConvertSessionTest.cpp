// `tonecast --convert`: a conversion that runs on past its music is stopped,
// said on standard error, and counts as not converted.
#include <sstream>

#include "app/AppFixture.h"
#include "app/ScriptedSession.h"
#include "midi/MidiFixtures.h"
#include "platform/win/Testing.h"

TEST_F(AppTest, AConversionThatRunsOnPastItsMusicIsStoppedAndDidNotConvert) {
    home.CreateMusicFolder();
    // At real time the 4-second music takes 4 seconds; a grace of minus two
    // seconds makes it overrun at once, as a stalled one would after 30.
    home.SetCardPace("real-time");
    const std::string midi = home.Home() + "/tune.mid";
    ASSERT_TRUE(midi::fixtures::WriteFile(midi, midi::fixtures::CMajorScale(0)));
    std::ostringstream out;
    std::ostringstream err;
    ScriptedSession session(StartRequest{{midi}, true, home.Home() + "/tune.wav"}, out, err, false, -2.0);
    session.Start();
    RunDialog([&](ConverterDialog&) { win::testing::PumpUntil([&] { return session.Done(); }, 20000); });
    EXPECT_TRUE(session.Done());
    EXPECT_NE(std::string::npos, err.str().find("the conversion did not end with the music; it was stopped"))
        << err.str();
    EXPECT_EQ("", out.str()) << "a stopped conversion is not reported as converted";
    EXPECT_EQ(1, session.ExitStatus());
}
