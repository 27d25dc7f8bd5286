// The label form of the record-printing samples, samples/labels.qz: one page
// "Label" the size of one label of a 2 x 3 sheet ("Sample Sheets" S-6 on
// Letter: labels of 2.5 by 4.75 inches, a quarter inch from the left, half
// an inch from the top, at pitches of 2.75 and 5 inches), margins of a
// tenth of an inch, and the text fields Name and City, so that printing its
// records as labels puts six records on each sheet.
#include "tools/mklabels.h"
#include <cstdio>
#include <cstring>
#include "designer/pglayout.h"
#include "formlogic/fldobj.h"
#include "foundation/lbl.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"

namespace {
const int16_t kLabelText = 3;
const int32_t kInch = 1440;

GmHandle textField(const char* name, const PageRect& rect)
{
    GmHandle h = gmNewCounted(kObHeaderSize + kFldFixedSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->type = kObtEntry;
        r->layer = 1;
        r->xScale = r->yScale = kObScaleOne;
        r->lineWidth = 15;
        r->backColor = 0x00FFFFFF;
        r->fillKind = kFillSolid;
    }
    obSetRect(h, &rect);
    {
        GmLock<ObjRec> r(h);
        EntryFieldData* d =
            reinterpret_cast<EntryFieldData*>(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen);
        d->align = 4;
        d->frameStyle = 0x0001;
        d->maxChars = -1;
        d->dataType = kLabelText;
        d->fillMode = 1;
        d->font.lfHeight = -240;
        d->font.lfWeight = 400;
        strcpy(d->font.lfFaceName, "Arial");
    }
    char buf[32];
    snprintf(buf, sizeof buf, "%s", name);
    return obSetName(h, buf);
}

LabelLayoutRec sheet()
{
    LabelLayoutRec r = {};
    r.length = kLblRecSize;
    r.unit = kLblUnitInches;
    r.sideMargin = 0.25;
    r.topMargin = 0.5;
    r.labelWidth = 2.5;
    r.labelHeight = 4.75;
    r.pitchX = 2.75;
    r.pitchY = 5;
    r.columns = 3;
    r.rows = 2;
    r.orientation = kOrientPortrait;
    lblSetNames(&r, "Sample Sheets", "S-6");
    return r;
}

GmHandle labelPage()
{
    const LabelLayoutRec rec = sheet();
    const int32_t w = static_cast<int32_t>(rec.labelWidth * kInch), h = static_cast<int32_t>(rec.labelHeight * kInch);
    GmHandle p = pgNewRecord(nullptr);
    if (!p) return nullptr;
    plsWriteSize(p, kPlsKindLabel, kOrientPortrait, kLblUnitInches, w, h);
    const PageRect margins = {144, 144, 144, 144};
    p = pgSetRes(p, kPgResMargins, &margins, kPgMarginsSize);
    p = pgSetRes(p, kPgResLabel, &rec, kLblRecSize);
    for (GmHandle o : {textField("Name", PageRect{360, 360, w - 360, 840}),
                       textField("City", PageRect{360, 1080, w - 360, 1560})})
        if (o && p) pgAppendObj(p, o);
    return p ? pgSetTitle(p, "Label") : nullptr;
}
}  // namespace

bool writeLabelForm(const std::string& path)
{
    GmHandle form = frmNew();
    if (!form) return false;
    GmHandle title = gmFromStr("Label form");
    form = frmSetTitle(form, title);
    gmFree(title);
    GmHandle page = labelPage();
    if (!page) {
        frmFree(form);
        return false;
    }
    frmAddPage(form, page);
    {
        GmLock<FormRec> f(form);
        f->curPage = -1;
    }
    DeleteFileA(path.c_str());
    const bool ok = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return ok;
}
