// The runtime's fill-in hooks for drawing a page's values and for the form's
// identity block.
#include <cstring>
#include "fillin/fisstate.h"
#include "fillin/fmap.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibdraw.h"
#include "formlogic/fdb.h"
#include "model/objtypes.h"
#include "runtime/rws.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

void rwsDrawPageValues(HWND w, HDC dc, GmHandle page, int index, const PageRect* clip)
{
    if (!w || !dc || !page || !fisGetHandle(w)) return;
    const bool printing = false;
    ibInitFocusMargin(w);
    if (page == wsGetCurPage(w) || index == wsGetCurPageIndex(w)) {
        ibDrawPage(w, dc, clip, false, printing);
        return;
    }
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, static_cast<int16_t>(index), &count);
    if (!boxes) return;
    // Bound to the given page for the time of the call only.
    if (!ibRebindObjects(w, page, boxes, count)) return;
    ibDrawPageN(w, static_cast<int16_t>(index), dc, clip, true, printing);
    ibClearObjects(boxes, count);
}

GmHandle rcdBuildImage(HWND w)
{
    GmHandle table = fisGetPageTable(w);
    const int16_t pages = fisTableCount(table);
    // The form record as it stands: packing it for a save would stamp the
    // page and change the record.
    GmHandle header = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    if (!table || pages <= 0 || !header) return nullptr;
    const int32_t maps = fmapSizeAll(table, pages);
    const int32_t total = static_cast<int32_t>(sizeof(FormDbHead)) + maps;
    GmHandle id = maps >= 0 ? gmReAlloc(nullptr, total) : nullptr;
    if (id) {
        GmLock<unsigned char> p(id);
        GmLock<unsigned char> h(header);
        const uint32_t have = gmSize(header);
        memcpy(p.get() + 4, h.get(), have < 66 ? have : 66);
        const uint32_t size = static_cast<uint32_t>(total);
        memcpy(p.get(), &size, 4);
        FormDbHead head;
        memcpy(&head, p.get(), sizeof head);
        head.recordType = kObtFormHeader;
        head.blockCount = pages;
        memcpy(p.get(), &head, sizeof head);
        int32_t at = sizeof(FormDbHead);
        for (int16_t n = 0; n < pages; ++n) {
            const int32_t wrote = fmapWrite(p.get() + at, total - at, table, n);
            if (wrote <= 0) break;
            at += wrote;
        }
    }
    return id;
}
