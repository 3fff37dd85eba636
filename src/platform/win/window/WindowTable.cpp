#include "platform/win/window/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace win::core {
namespace {

// Index in the low bits, generation above it; bit 0 of the value stays set so
// that a handle never looks like a small integer or an aligned pointer.
constexpr std::uintptr_t kIndexBits = 16;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;
constexpr std::uintptr_t kGenerationMask = 0x7FFF;

struct Slot {
    std::unique_ptr<WindowRecord> record;
    std::uintptr_t generation = 1;
};

std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<std::size_t>& FreeSlots() {
    static std::vector<std::size_t> freeSlots;
    return freeSlots;
}

std::vector<HWND>& TopLevelList() {
    static std::vector<HWND> list;
    return list;
}

HWND Encode(std::size_t index, std::uintptr_t generation) {
    std::uintptr_t value = ((generation & kGenerationMask) << (kIndexBits + 1)) | (index << 1) | 1;
    return reinterpret_cast<HWND>(value);
}

std::atomic<std::thread::id> g_guiThread{};

}  // namespace

WindowRecord* Find(HWND hwnd) {
    auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    if ((value & 1) == 0) {
        return nullptr;
    }
    std::size_t index = (value >> 1) & kIndexMask;
    std::uintptr_t generation = value >> (kIndexBits + 1);
    auto& slots = Slots();
    if (index >= slots.size() || !slots[index].record || slots[index].generation != generation) {
        return nullptr;
    }
    return slots[index].record.get();
}

WindowRecord& Allocate() {
    NoteGuiThread();
    auto& slots = Slots();
    auto& freeSlots = FreeSlots();
    std::size_t index;
    if (!freeSlots.empty()) {
        // Reuse the most recently freed slot: its next generation tells an old
        // handle apart from the new window.
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = slots.size();
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.record = std::make_unique<WindowRecord>();
    slot.record->handle = Encode(index, slot.generation);
    return *slot.record;
}

void Release(HWND hwnd) {
    if (!Find(hwnd)) {
        return;
    }
    std::size_t index = (reinterpret_cast<std::uintptr_t>(hwnd) >> 1) & kIndexMask;
    Slot& slot = Slots()[index];
    // Move the record out first: its destructor may run code that looks
    // windows up, and this one must already be gone.
    std::unique_ptr<WindowRecord> dying = std::move(slot.record);
    slot.generation = (slot.generation + 1) & kGenerationMask;
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    FreeSlots().push_back(index);
    dying.reset();
}

const std::vector<HWND>& TopLevels() { return TopLevelList(); }

void AddTopLevel(HWND hwnd) { TopLevelList().push_back(hwnd); }

void RemoveTopLevel(HWND hwnd) {
    auto& list = TopLevelList();
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

HWND RootOf(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    while (w && w->IsChild()) {
        WindowRecord* parent = Find(w->parent);
        if (!parent) {
            break;
        }
        w = parent;
    }
    return w ? w->handle : nullptr;
}

WindowRecord* RootRecordOf(HWND hwnd) { return Find(RootOf(hwnd)); }

bool OnGuiThread() {
    std::thread::id gui = g_guiThread.load();
    return gui == std::thread::id{} || gui == std::this_thread::get_id();
}

void NoteGuiThread() {
    std::thread::id none{};
    g_guiThread.compare_exchange_strong(none, std::this_thread::get_id());
}

}  // namespace win::core
