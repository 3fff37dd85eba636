#include "platform/afx/HandleMaps.h"

namespace afx::detail {

namespace {
std::vector<std::function<void()>>& cleaners() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void RegisterTemporaryMapCleaner(std::function<void()> cleaner) { cleaners().push_back(std::move(cleaner)); }

void ReleaseAllTemporaryObjects() {
    for (auto& clean : cleaners()) clean();
}

}  // namespace afx::detail

void AfxReleaseTemporaryObjects() { afx::detail::ReleaseAllTemporaryObjects(); }
