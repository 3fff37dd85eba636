// Paths longer than the program's buffers are refused with a message whose
// limit is the one applied, counted as the buffers count it.
#include <gtest/gtest.h>

#include <filesystem>

#include "conversion/ConversionFixture.h"
#include "platform/win/FileDialogTesting.h"

namespace {

class PathLimitTest : public ConversionFixture {};

// `bytes` bytes in all: the folder, then a name of `letter` repeated, then
// `ending`.
std::string PathOf(std::size_t bytes, const std::string& letter, const std::string& ending) {
    // The loop stops before a letter that would not fit whole. `bytes` must cover at least the
    // folder and the ending, or the unsigned subtraction below wraps.
    std::string path = "/tmp/";
    while (path.size() + letter.size() + ending.size() <= bytes) path += letter;
    // Pads to the exact length without splitting a multi-byte letter. For 400 bytes with the
    // 5-byte pair, 78 pairs reach 395, and one 'a' plus the 4 bytes of .wav fill the rest.
    path += std::string(bytes - path.size() - ending.size(), 'a');
    return path + ending;
}

TEST_F(PathLimitTest, TheMessageGivesTheLimitThatRefusedThePathInBytes) {
    const std::string clip = Fixture("scale.mid", midi::fixtures::CMajorScale(0));
    // Fewer than 259 characters but 400 bytes, so a limit that counted characters would let it
    // pass.
    const std::string accented = PathOf(400, "\xC3\xA9\xE6\x97\xA5", ".wav");  // about 150 letters
    const struct {
        const char* what;
        int button;
        std::string path;
        int refusedAt;  // 0: not refused for its length
    } cases[] = {
        {"Browse, 255 bytes", IDC_BROWSE, PathOf(255, "b", ".wav"), 0},
        {"Browse, 256 bytes", IDC_BROWSE, PathOf(256, "b", ".wav"), 255},
        {"Play, 259 bytes", IDC_PLAY, PathOf(259, "p", ".wav"), 0},
        {"Play, 260 bytes", IDC_PLAY, PathOf(260, "p", ".wav"), 259},
        {"Convert, accented letters", IDC_CONVERT, accented, 259},
    };
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // The checks look at boxes[0], which must belong to this case.
            session.boxes.clear();
            // Browse takes its path from the file dialog, whose answer has to be queued before the
            // click. The other buttons read the output box.
            if (c.button == IDC_BROWSE)
                win::testing::QueueFileDialogAnswer(c.path);
            else
                SetWindowTextA(Item(dlg, IDC_OUTPUT_EDIT), c.path.c_str());
            win::testing::ClickCenter(Item(dlg, c.button));
            win::testing::PumpIdle();
            // A prefix test: a box about something else does not count as a refusal for length.
            const bool refused = !session.boxes.empty() && session.boxes[0].text.rfind("The path is too long", 0) == 0;
            EXPECT_EQ(c.refusedAt != 0, refused);
            if (c.refusedAt != 0 && refused) {
                const std::string& text = session.boxes[0].text;
                EXPECT_NE(std::string::npos, text.find("at most " + std::to_string(c.refusedAt) + " bytes")) << text;
                EXPECT_NE(std::string::npos, text.find("This one has " + std::to_string(c.path.size()) + ".")) << text;
            }
            EXPECT_EQ(0, dlg.m_bConverting);
        }
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
}

}  // namespace
