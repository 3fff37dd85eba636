/*
 * Timer callbacks receive only an id, so the steps wait in a map under that id. RunStep takes its
 * entry out and runs it once.
 */
#include "support/loop/RunSoon.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/win/Window.h"

namespace {

std::map<UINT_PTR, std::function<void()>>& Steps() {
    static std::map<UINT_PTR, std::function<void()>> steps;
    return steps;
}

void RunStep(HWND, UINT, UINT_PTR id, DWORD) {
    // Timers repeat, so this one is killed before the step, which may run a loop of its own.
    KillTimer(nullptr, id);
    auto it = Steps().find(id);
    if (it == Steps().end()) return;
    // Taken out first: the step may schedule another.
    std::function<void()> step = std::move(it->second);
    Steps().erase(it);
    step();
}

}  // namespace

void RunSoon(std::function<void()> step, int ms) {
    UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(ms), RunStep);
    ASSERT_NE(id, 0u) << "SetTimer failed";
    Steps()[id] = std::move(step);
}

void DropPendingSteps() {
    for (auto& [id, step] : Steps()) KillTimer(nullptr, id);
    Steps().clear();
}
