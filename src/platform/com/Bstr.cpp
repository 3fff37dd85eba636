#include "platform/com/Bstr.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/com/Seams.h"

namespace {
std::atomic<long> g_liveStrings{0};

std::uint32_t* Header(BSTR text) { return reinterpret_cast<std::uint32_t*>(text) - 1; }
}  // namespace

BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
    // The length prefix sits right before the characters, as callers of
    // SysStringLen expect; the block keeps a terminator after them too.
    void* block = std::malloc(sizeof(std::uint32_t) + (std::size_t{length} + 1) * sizeof(OLECHAR));
    if (!block) return nullptr;
    auto* header = static_cast<std::uint32_t*>(block);
    *header = length * sizeof(OLECHAR);
    auto* chars = reinterpret_cast<OLECHAR*>(header + 1);
    if (text)
        std::memcpy(chars, text, length * sizeof(OLECHAR));
    else
        std::memset(chars, 0, length * sizeof(OLECHAR));
    chars[length] = 0;
    ++g_liveStrings;
    return chars;
}

void SysFreeString(BSTR text) {
    if (!text) return;
    --g_liveStrings;
    std::free(Header(text));
}

UINT SysStringLen(BSTR text) { return text ? *Header(text) / sizeof(OLECHAR) : 0; }

long com::detail::LiveStrings() { return g_liveStrings.load(); }
