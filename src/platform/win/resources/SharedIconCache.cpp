/*
 * Hands out one handle for each combination of kind, id and size, and can tell later what a handle
 * was made from. Two maps are kept in step: one owns the pictures behind each handle, the other
 * leads from the handle back to its key. A handle found dead when its key is next requested is
 * dropped from both and made anew.
 */
#include "platform/win/resources/SharedIconCache.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace win::resources::detail {
namespace {

// The defaulted comparison supplies the ordering that std::map needs, so a new field takes part in
// it automatically.
struct Key {
    SharedKind kind;
    int id;
    int cx;
    int cy;
    friend auto operator<=>(const Key&, const Key&) = default;
};

// For a scaled picture, images points into scaledPixels, so the two must stay together.
struct Entry {
    HICON handle = nullptr;
    std::vector<IconImage> images;
    std::vector<DWORD> scaledPixels;  // when no image has the size asked for
};

struct Cache {
    std::map<Key, std::unique_ptr<Entry>> entries;
    std::map<HICON, Key> keysByHandle;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool IsAlive(HICON icon) {
    SIZE size;
    POINT hot;
    return GetIconSize(icon, &size, &hot) != FALSE;
}

// Needs at least one image, which SharedIcon checks. The distance is the sum of both size
// differences and a tie goes to the wider image: for 24 x 24, images of 16 and 32 are both 16
// away, and 32 wins.
const IconImage& NearestImage(const std::vector<IconImage>& images, int cx, int cy) {
    const IconImage* best = &images.front();
    int bestDistance = -1;
    for (const IconImage& image : images) {
        int distance = std::abs(image.width - cx) + std::abs(image.height - cy);
        bool better =
            bestDistance < 0 || distance < bestDistance || (distance == bestDistance && image.width > best->width);
        if (better) {
            best = &image;
            bestDistance = distance;
        }
    }
    return *best;
}

// Nearest-neighbour scaling keeps the crisp edges of small pictures.
std::vector<DWORD> Scale(const IconImage& image, int cx, int cy) {
    std::vector<DWORD> out(static_cast<size_t>(cx) * cy);
    for (int y = 0; y < cy; ++y) {
        // Rounding down keeps the source row in range: going from 32 rows to 48, row 47 reads row
        // 31.
        int sy = y * image.height / cy;
        for (int x = 0; x < cx; ++x) {
            int sx = x * image.width / cx;
            out[static_cast<size_t>(y) * cx + x] = image.argb[static_cast<size_t>(sy) * image.width + sx];
        }
    }
    return out;
}

std::unique_ptr<Entry> MakeEntry(int cx, int cy, const IconResource& resource) {
    auto entry = std::make_unique<Entry>();
    int hotX = resource.hotX;
    int hotY = resource.hotY;
    if (cx <= 0 || cy <= 0) {
        entry->images = resource.images;
    } else {
        const IconImage& nearest = NearestImage(resource.images, cx, cy);
        if (nearest.width == cx && nearest.height == cy) {
            entry->images = {nearest};
        } else {
            entry->scaledPixels = Scale(nearest, cx, cy);
            // The pixels are stored in the entry first, so that this pointer refers to the buffer
            // the entry keeps.
            entry->images = {IconImage{cx, cy, entry->scaledPixels.data()}};
            // The hot spot moves with the picture: 16 in a 32-wide image becomes 24 at a width of
            // 48.
            hotX = hotX * cx / nearest.width;
            hotY = hotY * cy / nearest.height;
        }
    }
    entry->handle = CreateIconFromImages(entry->images.data(), static_cast<int>(entry->images.size()),
                                         resource.isCursor, hotX, hotY);
    return entry;
}

}  // namespace

HICON SharedIcon(SharedKind kind, int id, int cx, int cy, const IconResource& resource) {
    if (resource.images.empty()) {
        return nullptr;
    }
    // Without this, sizes such as 0 x 32 and -1 x -1, which both mean every image, would get
    // separate entries.
    if (cx <= 0 || cy <= 0) {
        cx = cy = 0;
    }
    Cache& cache = TheCache();
    Key key{kind, id, cx, cy};
    auto it = cache.entries.find(key);
    if (it != cache.entries.end()) {
        if (IsAlive(it->second->handle)) {
            return it->second->handle;
        }
        cache.keysByHandle.erase(it->second->handle);
        cache.entries.erase(it);
    }
    std::unique_ptr<Entry> entry = MakeEntry(cx, cy, resource);
    HICON handle = entry->handle;
    // A failure is not stored, so the next request tries again.
    if (handle == nullptr) {
        return nullptr;
    }
    cache.keysByHandle[handle] = key;
    cache.entries[key] = std::move(entry);
    return handle;
}

void ForgetSharedIcons(SharedKind kind, int id) {
    Cache& cache = TheCache();
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        if (it->first.kind != kind || it->first.id != id) {
            ++it;
            continue;
        }
        HICON handle = it->second->handle;
        // The handle leaves this map first, so DescribeSharedIcon no longer reports it as shared
        // when DestroyIcon runs.
        cache.keysByHandle.erase(handle);
        DestroyIcon(handle);
        it = cache.entries.erase(it);
    }
}

// On false, kind and id are left untouched.
bool DescribeSharedIcon(HICON icon, SharedKind* kind, int* id) {
    const Cache& cache = TheCache();
    auto it = cache.keysByHandle.find(icon);
    if (icon == nullptr || it == cache.keysByHandle.end()) {
        return false;
    }
    *kind = it->second.kind;
    *id = it->second.id;
    return true;
}

}  // namespace win::resources::detail
