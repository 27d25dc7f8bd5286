// The form-file preview of the page-template chooser: a form file's pages as
// thumbnails in a child grid, drawn through a hidden page view.
#include <algorithm>
#include "model/frm.h"
#include "model/pfile.h"
#include "store/gw.h"
#include "workspace/thumb.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wsshared.h"

namespace {
// The design program's page-view class; the preview belongs to it.
const char kViewClass[] = "vxqz_ws";
// Its own grid kind, so no page is dragged between it and a Panoramic View.
enum { kThumbFileKind = 2 };

HWND g_grid = nullptr;
HWND g_view = nullptr;

HWND hiddenView(HWND parent)
{
    return CreateWindowExA(0, kViewClass, "", WS_CHILD, 0, 0, 20, 20, parent, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}
}  // namespace

HWND thumbFileShow(HWND parent, int columns, int rows, int command, const char* path)
{
    if (g_grid && IsWindow(g_grid)) return g_grid;
    thumbFileShowClose();
    if (!parent || !IsWindow(parent) || !path || !path[0]) return nullptr;
    HWND view = hiddenView(parent);
    if (!view) return nullptr;
    GmHandle form = qzfOpenForm(parent, path, 0, nullptr);
    if (!form || !wsAttachForm(view, form, 0)) {
        if (form && !wsGetForm(view)) frmFree(form);
        DestroyWindow(view);
        return nullptr;
    }
    int32_t count = 0;
    GmHandle items = thumbBuildItems(view, &count);
    GmHandle data = items ? gwNew(parent, 0, kThumbFileKind) : nullptr;
    if (!data) {
        gmFree(items);
        DestroyWindow(view);
        return nullptr;
    }
    RECT c;
    GetClientRect(parent, &c);
    const int32_t cell = std::min(c.right / std::max(columns, 1), c.bottom / std::max(rows, 1));
    gwSetCallbacks(data, noPaint, noPaint, thumbDrawCell);
    gwSetItems(data, items, count, kThumbItemSize, 0);
    gwSetCellBounds(data, cell, cell, 64, 1024);
    gwSetCommands(data, command, 0, 0);
    HWND grid = gwCreate(parent, &c, "", false, 0, data);
    if (!grid) {
        DestroyWindow(view);
        return nullptr;
    }
    g_grid = grid;
    g_view = view;
    return grid;
}

void thumbFileShowClose()
{
    if (g_grid && IsWindow(g_grid)) DestroyWindow(g_grid);
    if (g_view && IsWindow(g_view)) DestroyWindow(g_view);
    g_grid = nullptr;
    g_view = nullptr;
}

int thumbFileChosen(HWND grid)
{
    GmHandle data = grid && IsWindow(grid) ? gwGetData(grid) : nullptr;
    if (!data) return -1;
    GmLock<GwData> d(data);
    if (!d || d->selected < 0 || d->selected >= d->count || !d->elements) return -1;
    if (gmSize(d->elements) < static_cast<uint32_t>(d->selected + 1) * kThumbItemSize) return -1;
    GmLock<ThumbItem> items(d->elements);
    return items ? items.get()[d->selected].page : -1;
}
