// A table of objects reached through opaque handles. A handle carries the
// table's tag, the slot index and the slot's generation, so a handle from
// another table or one whose object was removed is refused, never followed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace win::gdi {

// Slots are reused but never removed, so an index once given out stays within the vector. Add
// takes the most recently freed slot before growing. Every public lookup goes through Decode,
// which is the one place where a handle is checked.
template <class T>
class HandleTable {
public:
    explicit HandleTable(std::uint8_t tag) : m_tag(tag) {}

    std::uintptr_t Add(std::shared_ptr<T> object) {
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[index];
        slot.object = std::move(object);
        return Encode(index, slot.generation);
    }

    // The object behind a live handle of this table, or null.
    const std::shared_ptr<T>* Find(std::uintptr_t handle) const {
        std::uint32_t index = 0;
        if (!Decode(handle, index)) return nullptr;
        // Points into the slot vector, so an Add that makes it grow invalidates the result; copy
        // the shared_ptr to keep it.
        return &m_slots[index].object;
    }

    T* get(std::uintptr_t handle) const {
        const std::shared_ptr<T>* p = Find(handle);
        return p ? p->get() : nullptr;
    }

    bool Remove(std::uintptr_t handle) {
        std::uint32_t index = 0;
        if (!Decode(handle, index)) return false;
        Slot& slot = m_slots[index];
        slot.object.reset();
        // The new generation makes old handles to this slot fail. It runs from 1 to 0xFFFFFF and
        // then returns to 1, skipping 0.
        slot.generation = (slot.generation + 1) & kGenerationMask;
        if (slot.generation == 0) slot.generation = 1;
        m_free.push_back(index);
        return true;
    }

private:
    static constexpr std::uintptr_t kIndexBits = 24;
    static constexpr std::uintptr_t kGenerationBits = 24;
    static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr std::uint32_t kGenerationMask = (1u << kGenerationBits) - 1;

    struct Slot {
        std::shared_ptr<T> object;
        std::uint32_t generation = 1;
    };

    // The tag sits above bit 48, the generation in bits 24 to 47 and the index plus one below, so
    // uintptr_t must have 64 bits. Tag 0x47 with slot 0 in generation 1 gives 0x0047000001000001.
    std::uintptr_t Encode(std::uint32_t index, std::uint32_t generation) const {
        return (static_cast<std::uintptr_t>(m_tag) << (kIndexBits + kGenerationBits)) |
               (static_cast<std::uintptr_t>(generation) << kIndexBits) | (index + 1);
    }

    bool Decode(std::uintptr_t handle, std::uint32_t& index) const {
        if ((handle >> (kIndexBits + kGenerationBits)) != m_tag) return false;
        std::uint32_t raw = static_cast<std::uint32_t>(handle & kIndexMask);
        std::uint32_t generation = static_cast<std::uint32_t>((handle >> kIndexBits) & kGenerationMask);
        // The index is stored plus one, so 0 never names a slot.
        if (raw == 0 || raw > m_slots.size()) return false;
        index = raw - 1;
        const Slot& slot = m_slots[index];
        // A freed slot already carries its next generation, so the object is checked as well.
        return slot.object && slot.generation == generation;
    }

    std::uint8_t m_tag;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

}  // namespace win::gdi
