// An enumerator over a fixed list of interface pointers (monikers, pins):
// each one handed out carries a reference of its own, and a clone goes on
// from the same position.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/com/ComObject.h"

namespace com {

template <typename Enum, typename Item>
class ListEnumerator : public Object<Enum> {
public:
    explicit ListEnumerator(std::vector<Ptr<Item>> items, std::size_t position = 0)
        : m_items(std::move(items)), m_position(position) {}

    HRESULT Next(ULONG count, Item** out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        if (count > 1 && !fetched) return E_INVALIDARG;
        ULONG given = 0;
        while (given < count && m_position < m_items.size()) {
            Item* item = m_items[m_position++].Get();
            item->AddRef();
            out[given++] = item;
        }
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        std::size_t left = m_items.size() - m_position;
        m_position += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_position = 0;
        return S_OK;
    }
    HRESULT Clone(Enum** out) override {
        if (!out) return E_POINTER;
        *out = MakeObject<ListEnumerator>(m_items, m_position).Detach();
        return S_OK;
    }

private:
    std::vector<Ptr<Item>> m_items;
    std::size_t m_position;
};

}  // namespace com
