// The design view's label of an entry reference: ">> name" in red.
#include <cstdio>
#include "formlogic/cntmake.h"
#include "formlogic/cntobj.h"
#include "formlogic/fldrec.h"
#include "foundation/mwfont.h"
#include "foundation/txt.h"
#include "model/objgeom.h"

// Draws an entry reference's label in two stages: the name, text rectangle and alignment are
// gathered from the object first, then the text is painted with temporary device context settings.
// A null context, empty name or absent reference data ends it before any drawing state changes.
void erfDrawLabel(HDC dc, GmHandle obj)
{
    if (!dc) return;
    char name[32];
    erfGetRefName(obj, name);
    if (!name[0]) return;
    PageRect rect;
    int16_t align = 0;
    {
        GmLock<ObjRec> r(obj);
        EntryRefData* d = erfDataOf(r.get());
        if (!d) return;
        obGetRectLocked(r.get(), &rect);
        fldTextRect(&rect, d->frameStyle, static_cast<int32_t>(d->corner), 0);
        align = d->align;
    }
    char label[40];
    snprintf(label, sizeof label, ">> %s", name);
    HFONT font = mwCreateDefaultFont();
    const int saved = SaveDC(dc);
    if (font) SelectObject(dc, font);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    txtOutAligned(dc, &rect, label, static_cast<int16_t>(lstrlenA(label)), align);
    // Restoring deselects the font, which must happen before DeleteObject can free it.
    RestoreDC(dc, saved);
    if (font) DeleteObject(font);
}
