/*
 * Keeps menus in one process-wide table of slots and implements the menu calls on top of it. A
 * handle is decoded to its slot and checked before the menu is touched, and calls that name an
 * item go through FindItem, which also reports the menu that holds it. Destroying a menu empties
 * its slot and raises the slot's generation; NewMenu later fills the first empty slot again, so an
 * older handle to it no longer matches.
 */
#include "platform/win/menu/MenuTable.h"
#include "platform/base/AsciiCase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace win::menu {

namespace {

// The generation outlives the menu: it counts how many menus this slot has lost.
struct Slot {
    std::unique_ptr<Menu> menu;
    unsigned generation = 0;
};

// Growing the vector moves the slots, so a Slot reference must not be held across NewMenu. The
// Menu objects are on the heap and stay where they are.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}

// Handle = (generation << 16) | (index + 1): never null, never reused as-is.
HMENU MakeHandle(size_t index, unsigned generation) {
    // Slot 2 at generation 5 gives 0x00050003. Fifteen generation bits keep the value below bit
    // 31, which SlotOf requires to be clear.
    auto value = (static_cast<std::uintptr_t>(generation & 0x7FFF) << 16) | (index + 1);
    return reinterpret_cast<HMENU>(value);
}

Slot* SlotOf(HMENU handle, size_t* indexOut) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    size_t index = (value & 0xFFFF);
    // The low word is the slot number plus one, so zero, as in a null handle, names no slot.
    if (index == 0 || index > Slots().size()) return nullptr;
    Slot& slot = Slots()[index - 1];
    if (!slot.menu || (slot.generation & 0x7FFF) != ((value >> 16) & 0x7FFF) || (value >> 31) != 0) return nullptr;
    if (indexOut) *indexOut = index - 1;
    return &slot;
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
    MenuItem item;
    // Other bits, such as the MF_BYPOSITION lookup mode, are not kept as item state.
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
    if (flags & MF_POPUP) {
        item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
        item.id = static_cast<UINT>(-1);
    } else {
        item.id = static_cast<UINT>(idOrSubmenu);
    }
    // A separator's text is dropped, and null text leaves the label empty.
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    return item;
}

}  // namespace

// The pointer is good until the menu is destroyed, so look it up again after any call that may run
// other code.
Menu* MenuFromHandle(HMENU handle) {
    Slot* slot = SlotOf(handle, nullptr);
    return slot ? slot->menu.get() : nullptr;
}

HMENU NewMenu(bool popup) {
    auto& slots = Slots();
    size_t index = 0;
    while (index < slots.size() && slots[index].menu) ++index;
    if (index == slots.size()) {
        // The last slot allowed has index 0xFFFE, whose number plus one still fills just the
        // handle's low 16 bits.
        if (slots.size() >= 0xFFFF) return nullptr;
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.menu = std::make_unique<Menu>();
    slot.menu->isPopup = popup;
    return MakeHandle(index, slot.generation);
}

int FindItem(HMENU menu, UINT item, UINT flags, HMENU* owner) {
    Menu* m = MenuFromHandle(menu);
    if (!m) return -1;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return -1;
        if (owner) *owner = menu;
        return static_cast<int>(item);
    }
    // By command the search goes depth first in item order, so the first of duplicate ids wins. An
    // item with a submenu is never matched itself, and a submenu already destroyed yields -1 and
    // the search moves on.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.submenu) {
            int inner = FindItem(it.submenu, item, flags, owner);
            if (inner >= 0) return inner;
        } else if (!it.IsSeparator() && it.id == item) {
            if (owner) *owner = menu;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Without a tab, find returns npos and substr gives the whole text.
std::string LabelPart(const std::string& text) { return text.substr(0, text.find('\t')); }

std::string AcceleratorPart(const std::string& text) {
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int MnemonicLetter(const std::string& text) {
    std::string label = LabelPart(text);
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        // A doubled ampersand is a literal one, so both are skipped: "R&&D &Open" gives 'o'. An
        // ampersand at the very end has no letter after it and is not looked at.
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<unsigned char>(AsciiLower(label[i + 1]));
    }
    return 0;
}

}  // namespace win::menu

using namespace win::menu;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU handle) {
    size_t index = 0;
    Slot* slot = SlotOf(handle, &index);
    if (!slot) return FALSE;
    // As Windows does, destroying a menu destroys its submenus.
    std::vector<HMENU> submenus;
    // The handles are copied out first because the reset below frees the item list.
    for (const MenuItem& item : slot->menu->items) {
        if (item.submenu) submenus.push_back(item.submenu);
    }
    // The slot is emptied before the recursion, so a submenu that leads back to this menu finds
    // its handle already refused.
    slot->menu.reset();
    ++slot->generation;
    for (HMENU sub : submenus) DestroyMenu(sub);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return MenuFromHandle(menu) != nullptr; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
    Menu* m = MenuFromHandle(menu);
    if (!m) return FALSE;
    // A submenu must be alive when attached; from then on it is destroyed along with this menu or
    // with its item.
    if ((flags & MF_POPUP) && !MenuFromHandle(reinterpret_cast<HMENU>(idOrSubmenu))) return FALSE;
    m->items.push_back(MakeItem(flags, idOrSubmenu, text));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    HMENU where = nullptr;
    int index = FindItem(menu, position, flags, &where);
    if (index < 0) return FALSE;
    Menu* m = MenuFromHandle(where);
    // Read before the erase, which invalidates the item. Only a lookup by position can give an
    // item with a submenu.
    HMENU sub = m->items[static_cast<size_t>(index)].submenu;
    m->items.erase(m->items.begin() + index);
    if (sub) DestroyMenu(sub);
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU where = nullptr;
    int index = FindItem(menu, item, flags, &where);
    if (index < 0) return static_cast<UINT>(-1);
    MenuItem& it = MenuFromHandle(where)->items[static_cast<size_t>(index)];
    UINT previous = it.flags & (MF_GRAYED | MF_DISABLED);
    // The same argument carries the lookup mode and the new state, so flags with neither bit
    // enable the item.
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU where = nullptr;
    int index = FindItem(menu, item, flags, &where);
    if (index < 0) return static_cast<DWORD>(-1);
    MenuItem& it = MenuFromHandle(where)->items[static_cast<size_t>(index)];
    DWORD previous = it.flags & MF_CHECKED;
    // Flags without MF_CHECKED remove the mark.
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = MenuFromHandle(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = MenuFromHandle(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<size_t>(position)];
    // An item that opens a submenu has no command id, so it answers the same as a bad position.
    return it.submenu ? static_cast<UINT>(-1) : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    HMENU where = nullptr;
    int index = FindItem(menu, item, flags, &where);
    if (index < 0) return static_cast<UINT>(-1);
    const MenuItem& it = MenuFromHandle(where)->items[static_cast<size_t>(index)];
    // A popup item with MF_POPUP (0x10) set and three entries in its submenu returns 0x310.
    if (it.submenu) {
        // As Windows does, a popup's state carries its item count in the high byte.
        return (it.flags & 0xFF) | (static_cast<UINT>(GetMenuItemCount(it.submenu)) << 8);
    }
    return it.flags;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    HMENU where = nullptr;
    int index = FindItem(menu, item, flags, &where);
    if (index < 0) return 0;
    const std::string& text = MenuFromHandle(where)->items[static_cast<size_t>(index)].text;
    // Without a buffer the call is a length query, in bytes and without the terminator.
    if (!buffer || size <= 0) return static_cast<int>(text.size());
    // One byte is kept for the terminator: "Open" into a buffer of 3 gives "Op" and returns 2.
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = MenuFromHandle(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
    return m->items[static_cast<size_t>(position)].submenu;
}
