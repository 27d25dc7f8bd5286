// mksample: writes the sample form that the main job opens.
//   mksample <path of the page file>
// The form is made and saved with the programs' own records and writer.
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "designer/app.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"

namespace {
// No one is there to answer a box: it is printed instead.
int printBox(HWND, const char* text, const char* caption, unsigned)
{
    fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

GmHandle shape(int16_t type, const char* name, int32_t cx, int32_t cy, int32_t w, int32_t h,
               int32_t fill)
{
    GmHandle obj = gmNewCounted(kObHeaderSize + 8);
    if (!obj) return nullptr;
    {
        GmLock<ObjRec> r(obj);
        r->type = type;
        r->layer = 1;
        r->cx = cx;
        r->cy = cy;
        r->width = w;
        r->height = h;
        r->lineWidth = 15;
        r->fillKind = kFillSolid;
        r->fillColor = fill;
        r->backColor = 0x00FFFFFF;
        r->xScale = kObScaleOne;
        r->yScale = kObScaleOne;
        // A box keeps its unturned size in its type data.
        int32_t size[2] = {w, h};
        memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, size, sizeof size);
    }
    char buf[32];
    strncpy(buf, name, sizeof buf - 1);
    buf[sizeof buf - 1] = 0;
    return obSetName(obj, buf);
}

GmHandle page(const char* title, std::initializer_list<GmHandle> objs)
{
    GmHandle p = pgNewRecord(nullptr);
    if (!p) return nullptr;
    for (GmHandle o : objs) pgAppendObj(p, o);
    return pgSetTitle(p, title);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: mksample <path>\n");
        return 2;
    }
    msgSetSink(printBox);
    appSetRuntime(0);
    GmHandle form = frmNew();
    if (!form) return 1;
    GmHandle title = gmFromStr("Sample form");
    form = frmSetTitle(form, title);
    gmFree(title);

    GmHandle header = shape(kObtRectangle, "Header", 6120, 1080, 10080, 720, 0x00E0C8A0);
    GmHandle frame = shape(kObtRectangle, "Frame", 6120, 4320, 8640, 4320, 0x00F0F0F0);
    GmHandle mark = shape(kObtEllipse, "Mark", 6120, 4320, 1440, 1440, 0x004080FF);
    GmHandle group = obMakeGroup(kObtGroup, frame, mark, nullptr);
    frmAddPage(form, page("Cover", {header, group}));
    frmAddPage(form, page("Details", {shape(kObtRectangle, "Box1", 3060, 2160, 2880, 1440, 0x0080FF80),
                                      shape(kObtRectangle, "Box2", 9180, 2160, 2880, 1440, 0x00FF8080)}));
    {
        GmLock<FormRec> f(form);
        f->curPage = -1;
    }
    // Written to a fresh file: the tool never reads an older sample.
    DeleteFileA(argv[1]);
    bool ok = qzfSaveForm(nullptr, argv[1], form, false, false);
    frmFree(form);
    if (!ok) {
        fprintf(stderr, "mksample: could not write %s\n", argv[1]);
        return 1;
    }
    printf("mksample: wrote %s\n", argv[1]);
    return 0;
}
