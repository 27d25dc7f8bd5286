// The library tree's client: opening a library for the grid, drawing its
// objects into the cells and handing over the chosen one.
#include "store/olbtree.h"
#include <cstring>
#include "foundation/flpath.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "store/olb.h"

namespace {
GmHandle g_lib = nullptr;
GmHandle g_cursor = nullptr;

// The record of the cell's object, unpacked; null past the last object.
GmHandle cellObject(int32_t cell)
{
    if (cell < 0 || !g_cursor) return nullptr;
    int status = 0;
    char name[32];
    GmHandle record = olbCursorNth(g_cursor, cell, name, &status);
    if (!record) return nullptr;
    GmHandle obj = obUnpackTree(record);
    gmFree(record);
    return obj;
}

void drawCell(NavGridCall* call)
{
    GmHandle obj = cellObject(call->cell);
    HDC dc = call->dc;
    if (obj && dc) {
        const int saved = SaveDC(dc);
        RECT r = call->rect;
        InflateRect(&r, -2, -2);
        dcPushMapping();
        dcSetZoomOnDC(dc, 100);
        obDrawInRect(dc, obj, &r, 1);
        dcPopMapping();
        RestoreDC(dc, saved);
    }
    obFreeTree(obj);
    if (call->selected && dc) {
        const int saved = SaveDC(dc);
        SetMapMode(dc, MM_TEXT);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetROP2(dc, R2_COPYPEN);
        HPEN pen = CreatePen(PS_SOLID, 1, 0x808000);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, call->rect.left, call->rect.top, call->rect.right, call->rect.bottom);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        RestoreDC(dc, saved);
    }
}

void openItem(HWND owner, NavGridCall* call)
{
    call->objects = 0;
    const char* path = call->libPath ? reinterpret_cast<const char*>(call->libPath->bytes) : "";
    if (!olbIsLibFile(path)) return;
    g_lib = olbNewLib(owner, kOlbKind, nullptr, "OLB", nullptr, "olb", path);
    if (!g_lib) return;
    olbNoIdCheck(g_lib);
    const int32_t n = olbGetObjCount(owner, g_lib);
    call->objects = n > 0 ? n : 0;
    g_cursor = olbOpenCursor(owner, g_lib);
}
}  // namespace

void olbTreeClientRelease()
{
    if (g_cursor) olbCloseCursor(nullptr, &g_cursor);
    g_cursor = nullptr;
    olbFreeLib(g_lib);
    g_lib = nullptr;
}

int olbTreeClient(HWND owner, int code, int, NavGridCall* call)
{
    if (!call) return 0;
    switch (code) {
    case kNavClientOpen: openItem(owner, call); break;
    case kNavClientClose: olbTreeClientRelease(); break;
    case kNavClientDraw: drawCell(call); break;
    case kNavClientGet: call->chosen = cellObject(call->cell); break;
    default: break;
    }
    return 0;
}

GmHandle olbOpenLibraryTree(HWND owner, const char* folder, char* lastFile)
{
    char path[kFlPathMax];
    if (!flJoinPath(path, folder ? folder : "", "clipart.dat")) return nullptr;
    // A library left open by an earlier run is forgotten, not used.
    g_lib = nullptr;
    g_cursor = nullptr;
    GmHandle chosen = navLibTreeDialog(owner, path, lastFile, "Advanced Object Library Management", 0, 4,
                                       olbTreeClient);
    // The dialog sends no close request at its end: what the client opened
    // is released here.
    olbTreeClientRelease();
    return chosen;
}
