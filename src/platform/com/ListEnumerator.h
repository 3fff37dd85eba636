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
        : items_(std::move(items)), position_(position) {}

    HRESULT Next(ULONG count, Item** out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        if (count > 1 && !fetched) return E_INVALIDARG;
        ULONG given = 0;
        while (given < count && position_ < items_.size()) {
            Item* item = items_[position_++].Get();
            item->AddRef();
            out[given++] = item;
        }
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        std::size_t left = items_.size() - position_;
        position_ += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT Clone(Enum** out) override {
        if (!out) return E_POINTER;
        *out = MakeObject<ListEnumerator>(items_, position_).Detach();
        return S_OK;
    }

private:
    std::vector<Ptr<Item>> items_;
    std::size_t position_;
};

}  // namespace com
