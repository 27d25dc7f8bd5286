// Directories turned into lists: names into list boxes, a delimited text of
// names, slot lists from names, and the searches by name and by date.
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include "foundation/str.h"
#include "store/olbint.h"

namespace {
// Byte search inside entry names, exact or with letters folded to upper case.
// Local to the store: entry names are plain text.
bool nameContains(const char* name, const char* text, bool matchCase)
{
    size_t n = strlen(name), m = strlen(text);
    // An empty search text matches every name.
    if (m == 0) return true;
    // Written as i + m <= n because n - m would wrap around, both being unsigned, when the text is
    // longer than the name.
    for (size_t i = 0; i + m <= n; ++i) {
        size_t k = 0;
        for (; k < m; ++k) {
            // toupper is defined for unsigned char values and EOF, so letters above 127 must not
            // arrive as negative numbers.
            unsigned char a = static_cast<unsigned char>(name[i + k]), b = static_cast<unsigned char>(text[k]);
            if (matchCase ? a != b : toupper(a) != toupper(b)) break;
        }
        if (k == m) return true;
    }
    return false;
}

// The caller owns the returned block of slot numbers. An empty result is a null handle with a
// count of 0, and a failed allocation looks the same.
GmHandle slotList(const std::vector<int32_t>& slots, int32_t* count)
{
    if (count) *count = 0;
    if (slots.empty()) return nullptr;
    GmHandle h = gmFromBytes(slots.data(), static_cast<int32_t>(slots.size() * sizeof(int32_t)));
    if (h && count) *count = static_cast<int32_t>(slots.size());
    return h;
}

// Every valid slot of a directory block, in slot order.
std::vector<int32_t> validSlots(GmHandle hdr)
{
    std::vector<int32_t> out;
    // Zero for an unsound block, so the loop does not touch p then.
    int32_t slots = olbHdrSlots(hdr);
    GmLock<unsigned char> p(hdr);
    for (int32_t i = 0; i < slots; ++i)
        if (olbEntryIsValid(&olbEntries(p.get())[i])) out.push_back(i);
    return out;
}

void addName(HWND box, GmHandle hdr, int32_t slot)
{
    char name[32];
    olbGetEntryName(hdr, slot, name);
    SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}
}  // namespace

// Each name is followed by the delimiter, the last one too: "A" and "B" with ';' give "A;B;". The
// delimiter must not be NUL, as the text is copied as a C string and would end after the first
// name. Null means an unreadable directory or one without valid entries.
GmHandle olbGetNameList(HWND owner, GmHandle lib, char delimiter)
{
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    if (!hdr.get()) return nullptr;
    std::vector<int32_t> slots = validSlots(hdr.get());
    if (slots.empty()) return nullptr;
    std::string text;
    for (int32_t slot : slots) {
        char name[32];
        olbGetEntryName(hdr.get(), slot, name);
        text += name;
        text += delimiter;
    }
    return gmFromStr(text.c_str());
}

// Adds rows after those already in the box and clears it only when the directory has no used
// entries. Null slots stands for the valid slots in slot order. An unsound block leaves the box as
// it is.
void olbFillListBox(HWND box, GmHandle hdr, const int32_t* slots, int32_t n)
{
    if (!olbHdrIsSound(hdr)) return;
    int32_t used;
    {
        GmLock<LibHdr> h(hdr);
        used = h->used;
    }
    if (used <= 0) {
        SendMessageA(box, LB_RESETCONTENT, 0, 0);
        return;
    }
    int32_t count = olbHdrSlots(hdr);
    auto valid = [&](int32_t slot) {
        // The slot numbers come from the caller, so the range is tested before the entry is read.
        if (slot < 0 || slot >= count) return false;
        GmLock<unsigned char> p(hdr);
        return olbEntryIsValid(&olbEntries(p.get())[slot]);
    };
    bool any = false;
    if (slots) {
        for (int32_t i = 0; i < n; ++i)
            if (valid(slots[i])) {
                addName(box, hdr, slots[i]);
                any = true;
            }
    } else {
        for (int32_t slot : validSlots(hdr)) {
            addName(box, hdr, slot);
            any = true;
        }
    }
    if (any) SendMessageA(box, LB_SETCURSEL, 0, 0);
}

void olbFillListBoxAll(HWND box, GmHandle hdr) { olbFillListBox(box, hdr, nullptr, 0); }

void olbSortSlotsByTime(GmHandle hdr, int32_t* slots, int32_t n, bool oldestFirst)
{
    int32_t count = olbHdrSlots(hdr);
    GmLock<unsigned char> p(hdr);
    if (!p || !slots) return;
    const LibEntry* e = olbEntries(p.get());
    // A slot outside the directory counts as time 0 instead of being read.
    auto when = [&](int32_t slot) { return slot >= 0 && slot < count ? e[slot].stored : 0; };
    // A stable insertion sort: equal times keep slot order.
    for (int32_t i = 1; i < n; ++i) {
        int32_t s = slots[i], j = i;
        // The strict comparison keeps equal times in their order. With times 30, 10, 20 in slots
        // 0, 1, 2 and oldest first, slot 1 moves ahead of 0, then slot 2 moves ahead of 0, giving
        // 1, 2, 0.
        while (j > 0 && (oldestFirst ? when(slots[j - 1]) > when(s) : when(slots[j - 1]) < when(s))) {
            slots[j] = slots[j - 1];
            --j;
        }
        slots[j] = s;
    }
}

void olbFillListBoxByTime(HWND box, GmHandle hdr, bool oldestFirst)
{
    std::vector<int32_t> slots = validSlots(hdr);
    olbSortSlotsByTime(hdr, slots.data(), static_cast<int32_t>(slots.size()), oldestFirst);
    // With no valid slots data() may be null, which olbFillListBox takes as a request for the
    // valid slots; there are none, so nothing is added either way.
    olbFillListBox(box, hdr, slots.data(), static_cast<int32_t>(slots.size()));
}

// Returns -3 for an unsound block, -2 for one without used entries, otherwise the used count from
// the head, which is not the number of rows added.
int olbFillListBoxFrom(HWND box, GmHandle hdr, const int32_t* slots, int32_t n)
{
    if (!hdr || !olbHdrIsSound(hdr)) {
        SendMessageA(box, LB_RESETCONTENT, 0, 0);
        return -3;
    }
    int32_t used;
    {
        GmLock<LibHdr> h(hdr);
        used = h->used;
    }
    LRESULT before = SendMessageA(box, LB_GETCOUNT, 0, 0);
    if (used > 0) olbFillListBox(box, hdr, slots, n);
    // An unchanged row count means that nothing was added. The old rows would then belong to
    // another directory, so the box is emptied: 5 rows before and 5 after leaves 0.
    if (used <= 0 || SendMessageA(box, LB_GETCOUNT, 0, 0) == before) SendMessageA(box, LB_RESETCONTENT, 0, 0);
    return used <= 0 ? -2 : used;
}

int olbFillListBoxLib(HWND box, GmHandle lib)
{
    OlbBlock hdr(olbReadLibHdr(nullptr, lib));
    if (!hdr.get()) return -3;
    return olbFillListBoxFrom(box, hdr.get(), nullptr, 0);
}

int olbFillListBoxPath(HWND box, const char* path, const int32_t* slots, int32_t n)
{
    int code = 0;
    OlbBlock hdr(olbReadHdrFile(nullptr, path, &code));
    // A failed read returns the code set by olbReadHdrFile, not the codes of olbFillListBoxFrom.
    if (!hdr.get()) return code;
    return olbFillListBoxFrom(box, hdr.get(), slots, n);
}

GmHandle olbReadSelected(HWND box, GmHandle lib)
{
    LRESULT sel = SendMessageA(box, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR) return nullptr;
    LRESULT len = SendMessageA(box, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
    // LB_GETTEXT takes no buffer size, so the length is checked first: 255 characters and the NUL
    // just fill name.
    if (len == LB_ERR || len <= 0 || len > 255) return nullptr;
    char name[256];
    SendMessageA(box, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name));
    return olbReadObjNamed(nullptr, lib, name);
}

// The slots come back in the order of the names; names that are not found are left out. The caller
// owns the block.
GmHandle olbSlotsFromNames(HWND owner, GmHandle lib, const char* names, char delimiter, int32_t* count)
{
    if (count) *count = 0;
    if (!names || !names[0]) return nullptr;
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    if (!hdr.get()) return nullptr;
    std::vector<int32_t> slots;
    const char* s = names;
    while (*s) {
        const char* end = strchr(s, delimiter);
        size_t n = end ? static_cast<size_t>(end - s) : strlen(s);
        std::string name(s, n);
        int32_t slot = olbFindEntry(hdr.get(), name.c_str());
        if (slot >= 0) slots.push_back(slot);
        if (!end) break;
        // After a trailing delimiter, as olbGetNameList writes it, s stands on the NUL and the
        // loop ends without looking up an empty name.
        s = end + 1;
    }
    return slotList(slots, count);
}

// Null text works like empty text and finds every valid entry.
GmHandle olbSearchNames(GmHandle hdr, const char* text, bool matchCase, int32_t* count)
{
    std::vector<int32_t> found;
    for (int32_t slot : validSlots(hdr)) {
        char name[32];
        olbGetEntryName(hdr, slot, name);
        if (nameContains(name, text ? text : "", matchCase)) found.push_back(slot);
    }
    return slotList(found, count);
}

GmHandle olbSearchByDate(GmHandle lib, int year, int month, int day, bool onOrAfter, int32_t* count)
{
    if (count) *count = 0;
    OlbBlock hdr(olbReadLibHdr(nullptr, lib));
    if (!hdr.get()) return nullptr;
    // With 31 places for a month, its last day stays below the first of the next: m * 31 + 31
    // against m * 31 + 32. The number serves to order days, not to count them.
    const long want = (static_cast<long>(year) * 12 + month) * 31 + day;
    std::vector<int32_t> found;
    for (int32_t slot : validSlots(hdr.get())) {
        time_t t;
        {
            GmLock<unsigned char> p(hdr.get());
            t = static_cast<time_t>(olbEntries(p.get())[slot].stored);
        }
        // The stored time is turned into a local calendar day, so the hour plays no part. A time
        // that cannot be converted is skipped.
        struct tm* local = localtime(&t);
        if (!local) continue;
        // Days compare in the order of (year, month, day).
        const long have = (static_cast<long>(local->tm_year + 1900) * 12 + local->tm_mon) * 31 + local->tm_mday;
        // The wanted day itself is included in both directions.
        if (onOrAfter ? have >= want : have <= want) found.push_back(slot);
    }
    return slotList(found, count);
}
