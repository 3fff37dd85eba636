// A desktop's scale as GDK_SCALE gives it becomes the whole number of screen
// pixels per window pixel that the window is drawn at.
#include <gtest/gtest.h>

#include "platform/display/gtk/DesktopScale.h"

namespace {

TEST(DesktopScaleTest, AFractionalScaleRoundsToTheNearestWholeOneAndNonsenseIsNoScale) {
    const struct {
        const char* text;
        std::optional<int> scale;
    } cases[] = {
        {"1", 1},   {"2", 2}, {"1.5", 2},         {"1.49", 1},           {"2.5", 3},           {"1.75", 2},
        {"0.4", 1}, {"0", 1}, {"", std::nullopt}, {"two", std::nullopt}, {"2x", std::nullopt}, {"nan", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.scale, display::gtk::WholeScale(c.text));
    }
}

}  // namespace
