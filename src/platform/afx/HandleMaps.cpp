/*
 * Keeps the list of cleaners that the handle maps register, and runs them all to release temporary
 * wrappers.
 */
#include "platform/afx/HandleMaps.h"

namespace afx::detail {

namespace {
// Created on first use, so a map can register even during static initialisation.
std::vector<std::function<void(bool)>>& cleaners() {
    static std::vector<std::function<void(bool)>> list;
    return list;
}
}  // namespace

void RegisterTemporaryMapCleaner(std::function<void(bool)> cleaner) { cleaners().push_back(std::move(cleaner)); }

void ReleaseTemporaryObjects(bool insideOnly) {
    for (auto& clean : cleaners()) clean(insideOnly);
}

}  // namespace afx::detail

// Passing false includes wrappers made outside message dispatch.
void AfxReleaseTemporaryObjects() { afx::detail::ReleaseTemporaryObjects(false); }
