// tonecast through a screen reader's eyes: the real program in a real window,
// its windows read over AT-SPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "ScreenReaderSession.h"
#include "XTestInput.h"
#include "support/base/FileBytes.h"

namespace {

using screen_reader::Node;
using screen_reader::Session;

// Bounds for a loaded machine; every wait ends as soon as what it waits for holds.
constexpr double kStartSeconds = 30;
constexpr double kEventSeconds = 15;
// The folder macro has to be a string literal, since the two parts are joined at compile time.
constexpr const char* kMidiFile = TONECAST_TESTDATA_DIR "/test-midi-files/test-all-gm-percussion.mid";

// Each test gets its own Session, and with it a fresh home folder and program, while the bus
// behind the Sessions is shared by the whole process.
class ScreenReaderTest : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so a machine without a display or bus
    // reports a skip and not a failure.
    void SetUp() override {
        if (!session.Unavailable().empty()) GTEST_SKIP() << session.Unavailable();
    }

    AtspiAccessible* StartMainDialog(const std::vector<std::string>& arguments = {}) {
        session.StartProgram(arguments);
        // A file given at start-up may be open before the screen reader
        // first looks, and the caption then names the file.
        const std::string file = arguments.empty() ? "" : std::filesystem::path(arguments.back()).filename().string();
        // The rfind with position 0 is a starts-with test, so a caption that goes on after
        // "test-all-gm-percussion.mid" still matches. An empty file name is ruled out first,
        // because every string starts with the empty one and any window would be accepted.
        AtspiAccessible* dialog = session.WaitForWindow(
            [&](const std::string& name) { return name == "SONOVELD" || (!file.empty() && name.rfind(file, 0) == 0); },
            kStartSeconds);
        EXPECT_NE(dialog, nullptr) << "the main dialog never reached the accessibility bus";
        return dialog;
    }

    // The result points into `tree`, which must outlive it unchanged. The role is compared along
    // with the name because a label and its control can share one, as "Output:" does.
    static const Node* Find(const std::vector<Node>& tree, AtspiRole role, const std::string& name) {
        auto it = std::find_if(tree.begin(), tree.end(),
                               [&](const Node& node) { return node.role == role && node.name == name; });
        return it == tree.end() ? nullptr : &*it;
    }

    // The main dialog's tree once the file given at start-up is open, which
    // enables its controls; empty when it never opened.
    std::vector<Node> TreeWithTheFileOpen(AtspiAccessible* dialog) {
        std::vector<Node> tree;
        const bool open = session.WaitUntil(
            [&] {
                // Each pass replaces the tree, so the one returned is the very reading in which
                // Convert was enabled. After a timeout the last reading is dropped for an empty
                // one, in which Find gives null and the caller's check fails.
                tree = session.Tree(dialog);
                const Node* convert = Find(tree, ATSPI_ROLE_PUSH_BUTTON, "Convert");
                return convert && Session::Has(convert->accessible, ATSPI_STATE_ENABLED);
            },
            kStartSeconds);
        return open ? tree : std::vector<Node>{};
    }

    // Whether an event that `matches` comes within the bound.
    bool Hears(const std::function<bool(const screen_reader::HeardEvent&)>& matches) {
        // Every poll scans all events since the Session began, so one that came before this call
        // counts too. `matches` therefore has to be narrow enough not to accept an event from
        // start-up.
        return session.WaitUntil(
            [&] {
                const auto& heard = session.Heard();
                return std::any_of(heard.begin(), heard.end(), matches);
            },
            kEventSeconds);
    }

    // With the keyboard in the window and the file open, the output box
    // focused through its accessible, as a screen reader's command does;
    // the box, or null.
    const Node* FocusTheOutputBox(AtspiAccessible* dialog) {
        // The window must be active first, because typed keys go to the window that has the
        // keyboard and not to an accessible.
        if (!session.WaitUntil([&] { return Session::Has(dialog, ATSPI_STATE_ACTIVE); }, kStartSeconds)) return nullptr;
        m_tree = TreeWithTheFileOpen(dialog);
        const Node* output = Find(m_tree, ATSPI_ROLE_ENTRY, "Output:");
        if (!output) return nullptr;
        AtspiComponent* component = atspi_accessible_get_component_iface(output->accessible);
        const bool focused = atspi_component_grab_focus(component, nullptr);
        g_object_unref(component);
        if (!focused) return nullptr;
        // Success of the grab is not taken as proof. The tree is read again until the box itself
        // reports the focus, so that the keys a test types next arrive there.
        const bool followed =
            session.WaitUntil([&] { return Focused(session.Tree(dialog)) == "Output:"; }, kEventSeconds);
        return followed ? output : nullptr;
    }

    // The name of the focused accessible, empty when none has the focus.
    static std::string Focused(const std::vector<Node>& tree) {
        auto it = std::find_if(tree.begin(), tree.end(),
                               [](const Node& node) { return Session::Has(node.accessible, ATSPI_STATE_FOCUSED); });
        return it == tree.end() ? "" : it->name;
    }

    Session session;
    // Keeps the tree that the result of FocusTheOutputBox points into; calling that method again
    // replaces the tree and leaves the earlier pointer dangling.
    std::vector<Node> m_tree;
};

// The program is started without a file, so the controls are seen in their idle state, with the
// status line at "Status : Ready".
TEST_F(ScreenReaderTest, MainDialogListsEveryControlWithItsRoleAndName) {
    AtspiAccessible* dialog = StartMainDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(atspi_accessible_get_role(dialog, nullptr), ATSPI_ROLE_DIALOG);
    const std::vector<Node> tree = session.Tree(dialog);
    // "Output:" and "Volume:" are each listed twice, once as the label and once as the control.
    // Losing either one is noticed because Find compares the role too.
    const std::pair<AtspiRole, const char*> expected[] = {
        {ATSPI_ROLE_PUSH_BUTTON, "Open"},  {ATSPI_ROLE_PUSH_BUTTON, "Convert"},  {ATSPI_ROLE_PUSH_BUTTON, "Stop"},
        {ATSPI_ROLE_PUSH_BUTTON, "Play"},  {ATSPI_ROLE_PUSH_BUTTON, "Browse"},   {ATSPI_ROLE_PUSH_BUTTON, "Homepage"},
        {ATSPI_ROLE_PUSH_BUTTON, "About"}, {ATSPI_ROLE_PUSH_BUTTON, "Help"},     {ATSPI_ROLE_ENTRY, "Output:"},
        {ATSPI_ROLE_SLIDER, "Volume:"},    {ATSPI_ROLE_LABEL, "Status : Ready"}, {ATSPI_ROLE_LABEL, "Output:"},
        {ATSPI_ROLE_LABEL, "Volume:"},
    };
    for (const auto& [role, name] : expected) EXPECT_NE(Find(tree, role, name), nullptr) << name;
    const auto combos =
        std::count_if(tree.begin(), tree.end(), [](const Node& node) { return node.role == ATSPI_ROLE_COMBO_BOX; });
    EXPECT_EQ(combos, 2) << "the device and line lists";

    // The slider tells its value and range; the combo boxes hold their lists.
    const Node* volume = Find(tree, ATSPI_ROLE_SLIDER, "Volume:");
    ASSERT_NE(volume, nullptr);
    AtspiValue* value = atspi_accessible_get_value_iface(volume->accessible);
    ASSERT_NE(value, nullptr);
    // Just the order of the bounds is checked, so the slider's scale can change without touching
    // this test.
    EXPECT_LT(atspi_value_get_minimum_value(value, nullptr), atspi_value_get_maximum_value(value, nullptr));
    g_object_unref(value);
    // Tree flattens the dialog, so the items of both lists are counted together. The bound is a
    // minimum, and further entries do no harm.
    const auto lineItems =
        std::count_if(tree.begin(), tree.end(), [](const Node& node) { return node.role == ATSPI_ROLE_LIST_ITEM; });
    EXPECT_GE(lineItems, 3) << "the built-in card's device and its three lines";
    // Without a file, Open is what can be pressed, and Convert is not.
    const Node* open = Find(tree, ATSPI_ROLE_PUSH_BUTTON, "Open");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(Session::Has(open->accessible, ATSPI_STATE_SHOWING));
    EXPECT_TRUE(Session::Has(open->accessible, ATSPI_STATE_FOCUSABLE));
    EXPECT_TRUE(Session::Has(open->accessible, ATSPI_STATE_ENABLED));
    const Node* convert = Find(tree, ATSPI_ROLE_PUSH_BUTTON, "Convert");
    EXPECT_FALSE(Session::Has(convert->accessible, ATSPI_STATE_ENABLED));
    // Its tooltip describes it.
    gchar* description = atspi_accessible_get_description(convert->accessible, nullptr);
    // EXPECT_STREQ compares the characters and reports a null description as a mismatch. The
    // string belongs to the caller, hence the g_free after it.
    EXPECT_STREQ(description, "Convert the MIDI file to a WAV file");
    g_free(description);
}

// Checks the focus from two sides, by polling the tree and by the event heard, since a program
// could change the state without announcing it.
TEST_F(ScreenReaderTest, TabMovesTheFocusAndTheFocusedAccessibleFollows) {
    if (!xtest::WindowManagerRuns()) GTEST_SKIP() << "no window manager gives the window the keyboard";
    AtspiAccessible* dialog = StartMainDialog({kMidiFile});
    ASSERT_NE(dialog, nullptr);
    // Starting from a known control makes the outcome of a single Tab definite: from "Output:" it
    // has to be "Convert".
    ASSERT_TRUE(FocusTheOutputBox(dialog));

    // The next control of the tab order.
    xtest::TypeKey("Tab", false);
    std::string focused;
    // A poll may find nothing focused while the focus is on its way, so an empty name is waited
    // out. The result of the wait is not needed: after a timeout `focused` holds the last name
    // read, and the comparison below shows it.
    session.WaitUntil(
        [&] {
            focused = Focused(session.Tree(dialog));
            return !focused.empty() && focused != "Output:";
        },
        kEventSeconds);
    EXPECT_EQ(focused, "Convert");
    EXPECT_TRUE(Hears([](const screen_reader::HeardEvent& event) {
        return event.type == "object:state-changed:focused" && event.sourceName == "Convert";
    })) << "a screen reader hears the focus move";
}

TEST_F(ScreenReaderTest, WhatIsTypedIntoTheOutputBoxIsHeardAsTyped) {
    if (!xtest::WindowManagerRuns()) GTEST_SKIP() << "no window manager gives the window the keyboard";
    AtspiAccessible* dialog = StartMainDialog({kMidiFile});
    ASSERT_NE(dialog, nullptr);
    const Node* output = FocusTheOutputBox(dialog);
    ASSERT_NE(output, nullptr);
    const std::string before = Session::Text(output->accessible);
    // End puts the caret after the last character and drops any selection that typing would
    // replace. The letter is then appended, so a box holding "a.wav" ends as "a.wavx".
    xtest::TypeKey("End", false);
    xtest::TypeKey("x", false);
    // The type is compared by its beginning, as it may carry a further detail after "insert". The
    // role keeps out insertions announced by labels, such as the status line.
    EXPECT_TRUE(Hears([](const screen_reader::HeardEvent& event) {
        return event.type.rfind("object:text-changed:insert", 0) == 0 && event.sourceRole == ATSPI_ROLE_ENTRY &&
               event.text == "x";
    })) << "the letter typed, not the whole text again";
    EXPECT_EQ(Session::Text(output->accessible), before + "x");
}

// The press travels over the bus and not as a key, so unlike the two tests before it this one does
// not ask for a window manager.
TEST_F(ScreenReaderTest, ConvertPressedThroughItsActionStartsAConversionAndTheStatusIsAnnounced) {
    AtspiAccessible* dialog = StartMainDialog({kMidiFile});
    ASSERT_NE(dialog, nullptr);
    const std::vector<Node> tree = TreeWithTheFileOpen(dialog);
    const Node* convert = Find(tree, ATSPI_ROLE_PUSH_BUTTON, "Convert");
    ASSERT_NE(convert, nullptr) << "Convert is enabled once the file is open";
    AtspiAction* action = atspi_accessible_get_action_iface(convert->accessible);
    ASSERT_NE(action, nullptr);
    // Actions are addressed by index, so the name is checked to be sure that number 0 is the press
    // before it is carried out.
    EXPECT_EQ(std::string(atspi_action_get_action_name(action, 0, nullptr)), "click");
    ASSERT_TRUE(atspi_action_do_action(action, 0, nullptr));
    g_object_unref(action);

    // The label is recognised by its role and the beginning of its text; whatever follows "Status
    // : Converting" may vary.
    EXPECT_TRUE(Hears([](const screen_reader::HeardEvent& event) {
        return event.type.rfind("object:text-changed:insert", 0) == 0 && event.sourceRole == ATSPI_ROLE_LABEL &&
               event.text.rfind("Status : Converting", 0) == 0;
    })) << "the status line's change is announced";
}

// The slider takes a value, an entry of a list is picked and the output box's
// text selected, each as the person's own drag, pick or selection would.
TEST_F(ScreenReaderTest, WhatAScreenReaderSetsActsAsThePersonWould) {
    AtspiAccessible* dialog = StartMainDialog({kMidiFile});
    ASSERT_NE(dialog, nullptr);
    const std::vector<Node> tree = TreeWithTheFileOpen(dialog);
    const Node* output = Find(tree, ATSPI_ROLE_ENTRY, "Output:");
    ASSERT_NE(output, nullptr);

    AtspiValue* volume = atspi_accessible_get_value_iface(Find(tree, ATSPI_ROLE_SLIDER, "Volume:")->accessible);
    ASSERT_NE(volume, nullptr);
    const double low = atspi_value_get_minimum_value(volume, nullptr);
    const double high = atspi_value_get_maximum_value(volume, nullptr);
    // A quarter of the way up, so a range of 0 to 100 would give 25. Lying off both ends, it
    // cannot be mistaken for a value that was clamped to a bound.
    const double wanted = low + (high - low) / 4;
    ASSERT_TRUE(atspi_value_set_current_value(volume, wanted, nullptr));
    // The doubles are compared exactly, so the slider has to be able to hold this value without
    // rounding. Otherwise the wait runs out and the value it did take is printed.
    EXPECT_TRUE(
        session.WaitUntil([&] { return atspi_value_get_current_value(volume, nullptr) == wanted; }, kEventSeconds))
        << atspi_value_get_current_value(volume, nullptr);
    g_object_unref(volume);

    // The built-in card's lines: Stereo Mix is chosen; the person picks Line In.
    const Node* lineIn = Find(tree, ATSPI_ROLE_LIST_ITEM, "Line In");
    ASSERT_NE(lineIn, nullptr);
    // Without this check the wait after the pick could succeed although the pick changed nothing.
    EXPECT_FALSE(Session::Has(lineIn->accessible, ATSPI_STATE_SELECTED));
    AtspiAction* pick = atspi_accessible_get_action_iface(lineIn->accessible);
    ASSERT_TRUE(atspi_action_do_action(pick, 0, nullptr));
    g_object_unref(pick);
    EXPECT_TRUE(
        session.WaitUntil([&] { return Session::Has(lineIn->accessible, ATSPI_STATE_SELECTED); }, kEventSeconds));

    AtspiText* text = atspi_accessible_get_text_iface(output->accessible);
    ASSERT_NE(text, nullptr);
    // The end offset is exclusive: 0 to 3 covers the characters 0, 1 and 2, and the caret belongs
    // at 3. The output box therefore needs at least three characters once the file is open.
    ASSERT_TRUE(atspi_text_set_selection(text, 0, 0, 3, nullptr));
    AtspiRange* selected = atspi_text_get_selection(text, 0, nullptr);
    EXPECT_EQ(selected->start_offset, 0);
    EXPECT_EQ(selected->end_offset, 3);
    // The range is a plain allocated structure, not an object with a reference count like the
    // interfaces, so it takes g_free.
    g_free(selected);
    EXPECT_EQ(atspi_text_get_caret_offset(text, nullptr), 3);
    g_object_unref(text);
}

TEST_F(ScreenReaderTest, AMessageBoxIsAnAlertWhoseTextIsRead) {
    const std::string bad = session.Home() + "/broken.mid";
    // The Session's home folder exists before the program starts, so the file can be written there
    // first. Its content lacks the "MThd" header with which a standard MIDI file begins.
    WriteBytes(bad, "not a MIDI file at all");
    session.StartProgram({bad});
    // StartMainDialog would wait for the main window's caption, so this test starts the program
    // itself and waits for the box.
    AtspiAccessible* box = session.WaitForWindow("Error", kStartSeconds);
    ASSERT_NE(box, nullptr);
    // The role is waited for apart from the name, so a box whose role is set a little later than
    // its title still passes.
    ASSERT_TRUE(
        session.WaitUntil([&] { return atspi_accessible_get_role(box, nullptr) == ATSPI_ROLE_ALERT; }, kEventSeconds));
    const std::vector<Node> tree = session.Tree(box);
    // The labels are joined in tree order, so it does not matter which of them holds the message.
    std::string read;
    for (const Node& node : tree)
        if (node.role == ATSPI_ROLE_LABEL) read += Session::Text(node.accessible);
    EXPECT_NE(read.find("May be corrupt"), std::string::npos) << read;
    EXPECT_NE(Find(tree, ATSPI_ROLE_PUSH_BUTTON, "OK"), nullptr);
}

}  // namespace
