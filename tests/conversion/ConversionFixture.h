// What the conversion tests share: the program's dialog with a fresh home
// (a ~/Music and a ~/midi folder), and the steps a person takes in it.
#pragma once

#include <filesystem>
#include <string>

#include "app/AppFixture.h"
#include "midi/MidiFixtures.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"

class ConversionFixture : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        home.CreateMusicFolder();
        std::filesystem::create_directories(home.Home() + "/midi");
    }

    // A MIDI file written into ~/midi.
    std::string Fixture(const std::string& name, const midi::fixtures::Bytes& bytes) {
        const std::string path = home.Home() + "/midi/" + name;
        EXPECT_TRUE(midi::fixtures::WriteFile(path, bytes));
        return path;
    }

    static std::string Text(HWND hwnd) {
        char buffer[600] = {};
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    static HWND Item(ConverterDialog& dlg, int id) { return GetDlgItem(dlg.GetSafeHwnd(), id); }
    // As a person does: the file dialog answered, then the button clicked.
    static void Open(ConverterDialog& dlg, const std::string& path) {
        win::testing::QueueFileDialogAnswer(path);
        win::testing::ClickCenter(Item(dlg, IDC_OPEN));
        win::testing::PumpIdle();
    }
    static bool WaitReady(ConverterDialog& dlg, int ms) {
        return win::testing::PumpUntil([&] { return Text(Item(dlg, IDC_STATUS)) == "Status : Ready"; }, ms);
    }
    // The loop runs on, as it does while a person waits.
    static void Wait(int ms) {
        win::testing::PumpUntil([] { return false; }, ms);
    }
};
