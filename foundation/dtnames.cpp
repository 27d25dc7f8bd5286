// Month and day names, loaded once from the string table.
#include "foundation/dt.h"
#include <cstring>
#include "foundation/dlist.h"
#include "foundation/str.h"

namespace {
// Keeps four '@'-delimited name lists in memory and copies single names out by number, counted
// from 0. dtInitNames has to run first: before it, and again after dtFreeNames, a lookup gives an
// empty text and dtMonthIndex finds nothing.
const char kNameDelim = '@';

struct NameList {
    int id;
    int room;   // characters the list may take
    GmHandle h;
};

NameList g_lists[4] = {{kIdsMonthNames, 143, nullptr},
                       {kIdsMonthShort, 143, nullptr},
                       {kIdsDayNames, 127, nullptr},
                       {kIdsDayShort, 127, nullptr}};
// Indexes into g_lists, so both must keep the same order.
enum { kMonths, kMonthsShort, kDays, kDaysShort };

void copyName(char* out, int list, int16_t n, int16_t count)
{
    if (!out) return;
    out[0] = '\0';
    GmHandle h = g_lists[list].h;
    if (!h || n < 0 || n >= count) return;
    GmLock<char> p(h);
    if (!p) return;
    const char* item = strItemAt(p.get(), kNameDelim, n);
    if (item) dlCopyItemN(out, item, kNameDelim, kDtNameMax - 1);
}
}  // namespace

void dtInitNames(HWND owner)
{
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                           : GetModuleHandleA(nullptr);
    for (NameList& list : g_lists) {
        // A repeated call loads only the lists still missing.
        if (list.h) continue;
        char buf[144];
        // The size counts the closing NUL: 143 + 1 fills buf exactly, so a larger room needs a
        // larger buf.
        int n = LoadStringA(inst, static_cast<UINT>(list.id), buf, list.room + 1);
        if (n <= 0) continue;
        buf[n] = '\0';
        list.h = gmFromStr(buf);
    }
}

void dtFreeNames()
{
    for (NameList& list : g_lists) {
        gmFree(list.h);
        // Cleared so that lookups find no list and dtInitNames can load it again.
        list.h = nullptr;
    }
}

void dtMonthName(char* out, int16_t month) { copyName(out, kMonths, month, 12); }
void dtDayName(char* out, int16_t day) { copyName(out, kDays, day, 7); }
void dtDayNameShort(char* out, int16_t day) { copyName(out, kDaysShort, day, 7); }

int16_t dtMonthIndex(const char* name)
{
    if (!name || !*name) return -1;
    char month[kDtNameMax];
    for (int16_t m = 0; m < 12; ++m) {
        dtMonthName(month, m);
        if (month[0] && _stricmp(month, name) == 0) return m;
    }
    return -1;
}
