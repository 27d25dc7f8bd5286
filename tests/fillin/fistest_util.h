// Helpers of the fill-in tests: box arrays and per-page tables made by hand,
// value blocks, block bytes, and real page windows that carry a fill-in
// state as the programs' page windows do.
#pragma once
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibrec.h"
#include "foundation/valtext.h"
#include "tests/support/damage.h"

namespace fistest {

// One box: its data type, name and value (taken over; none for empty).
struct BoxSpec {
    int16_t dataType;
    const char* name;
    GmHandle value;
    int16_t kind = kObtEntry;
};

inline GmHandle boxes(std::initializer_list<BoxSpec> specs)
{
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(specs.size() * sizeof(InputBoxRec)));
    GmLock<InputBoxRec> b(h);
    int16_t i = 0;
    for (const BoxSpec& s : specs) {
        InputBoxRec& x = b.get()[i];
        x.kind = s.kind;
        x.index = i;
        x.column = x.row = kIbNotInTable;
        x.dataType = s.dataType;
        x.group = -1;
        x.format = 0x0205;
        x.rect[0] = 720;
        x.rect[1] = 720 + 720 * i;
        x.rect[2] = 4320;
        x.rect[3] = 1200 + 720 * i;
        snprintf(x.name, sizeof x.name, "%s", s.name);
        x.value = s.value;
        ++i;
    }
    return h;
}

inline GmHandle shortValue(int16_t v)
{
    Bytes b(8, 0);
    put32(b, 0, 8);
    put16(b, 4, kValShort);
    put16(b, 6, v);
    return gmFromBytes(b.data(), 8);
}

inline GmHandle textValue(const char* s) { return valNewText(s, static_cast<int32_t>(strlen(s)) + 1); }

// A table of the pages' box arrays (taken over) and counts.
inline GmHandle pageTable(std::initializer_list<std::pair<GmHandle, int16_t>> pages)
{
    GmHandle t = gmReAlloc(nullptr, static_cast<int32_t>(pages.size() * sizeof(PageBoxEntry)));
    GmLock<PageBoxEntry> e(t);
    int i = 0;
    for (const auto& p : pages) {
        e.get()[i].boxes = p.first;
        e.get()[i].boxCount = p.second;
        ++i;
    }
    return t;
}

// The block's bytes as far as its length word goes.
inline Bytes blockBytes(GmHandle h)
{
    if (!h) return Bytes();
    GmLock<unsigned char> p(h);
    int32_t n = get32(Bytes(p.get(), p.get() + 4), 0);
    if (n < 0 || static_cast<uint32_t>(n) > gmSize(h)) n = static_cast<int32_t>(gmSize(h));
    return Bytes(p.get(), p.get() + n);
}

// The value of box n of an array (not a copy).
inline GmHandle valueOf(GmHandle array, int n)
{
    GmLock<InputBoxRec> b(array);
    return b.get()[n].value;
}

inline std::string textOf(GmHandle value)
{
    char buf[256];
    return valCopyText(value, buf, sizeof buf) ? std::string(buf) : std::string("<none>");
}

inline LRESULT CALLBACK pageProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        wsOnCreate(w);
        fisCreate(w);
        return 0;
    case WM_DESTROY:
        fisFree(w);
        wsOnDestroy(w);
        return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}

// A hidden page window with a fill-in state over the form (owned by it).
inline HWND pageWindow(HWND parent, GmHandle form)
{
    static bool registered = false;
    if (!registered) registered = wsRegisterClass(GetModuleHandleA(nullptr), "fistest_ws", pageProc) != 0;
    RECT r = {0, 0, 400, 300};
    HWND view = wsCreateWindow(parent, "fistest_ws", &r, WS_CHILD);
    if (view && form) wsAttachForm(view, form, 0);
    return view;
}

}  // namespace fistest
