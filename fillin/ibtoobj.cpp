// Printable objects made from box values.
#include <cstring>
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibgroup.h"
#include "fillin/ibimage.h"
#include "fillin/ibtextfile.h"
#include "fillin/ibvalue.h"
#include "fillin/valconv.h"
#include "fillin/valnum.h"
#include "formlogic/numfmt.h"
#include "fillin/valobj.h"
#include "formlogic/ctlobj.h"
#include "foundation/valtext.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "richtext/txformat.h"
#include "tables/tbops.h"

namespace {
GmHandle textObjectOf(const InputBoxRec* box)
{
    // Numbers print as their format shows them, the default format too.
    GmHandle text = nullptr;
    double v = 0;
    const int16_t k = valKind(box->value);
    if (k >= kValShort && k <= kValDouble && valGetDouble(box->value, &v)) {
        char shown[kFmtTextMax];
        ibFormatNumber(box->value, box->format, shown);
        text = valNewText(shown, static_cast<int32_t>(strlen(shown)) + 1);
    } else {
        text = valAsText(box->value, box->format);
    }
    if (!text) return nullptr;
    TxFormat fmt;
    int32_t colours[3];
    const bool own = ibBoxFormat(box, &fmt, colours);
    PageRect r;
    ibTextRect(box, &r);
    GmHandle obj = valToTextObject(text, &r, own ? colours : nullptr, own ? &fmt.font : nullptr);
    gmFree(text);
    return obj;
}

GmHandle valueObject(const InputBoxRec* box)
{
    const int16_t k = valKind(box->value);
    if (k == kObTaggedKind) return obUnpackTagged(box->value);
    if (k == kObtText || k == kObtBitmap) return obIsWellFormed(box->value) ? obDupRecord(box->value) : nullptr;
    return textObjectOf(box);
}

void takeFlags(GmHandle made, GmHandle from)
{
    GmLock<ObjRec> f(from);
    if (!made || !f) return;
    const uint32_t flags = f->flags & (kObfNoPrint | kObfHide);
    GmLock<ObjRec> m(made);
    if (m) m->flags = (m->flags & ~(kObfNoPrint | kObfHide)) | flags;
}
}  // namespace

GmHandle ibToObject(HWND w, const InputBoxRec* box, int16_t* used, int16_t* changed)
{
    if (used) *used = 1;
    if (changed) *changed = 0;
    if (!box) return nullptr;
    GmHandle made = nullptr;
    switch (box->kind) {
    case kObtEntry:
    case kObtListField:
    case kObtEquationField:
    case kObtCounter:
        if (!box->value) break;
        switch (box->dataType) {
        case kIbDtImage: made = ibImageObject(box); break;
        case kIbDtImageFile: made = ibImageFileObject(w, box); break;
        case kIbDtTextFile: made = ibTextFileObject(w, box); break;
        default: made = valueObject(box); break;
        }
        break;
    case kObtCheckbox:
    case kObtRadioButton: {
        const bool on = ibGetState(box) != 0;
        if (ctlIsChecked(box->object) != on) {
            ctlSetChecked(box->object, on);
            if (changed) *changed = 1;
        }
        break;
    }
    case kObtTable:
        // The cells are printed with their table; the head box stands for
        // all of them.
        if (box->column == kIbTableHead && used) {
            const int32_t n = tbInputBoxCount(box->object);
            *used = static_cast<int16_t>(n > 0 && n < 0x7FFF ? n : 1);
        }
        break;
    default: break;
    }
    takeFlags(made, box->object);
    return made;
}

GmHandle ibMakeObjects(HWND w, GmHandle boxes, int16_t count, int16_t* changed)
{
    if (changed) *changed = 0;
    const int16_t n = ibHeldCount(boxes, count);
    GmHandle first = nullptr, last = nullptr;
    for (int16_t i = 0; i < n;) {
        InputBoxRec box;
        {
            GmLock<InputBoxRec> b(boxes);
            box = b.get()[i];
        }
        int16_t used = 1, ch = 0;
        GmHandle obj = ibToObject(w, &box, &used, &ch);
        if (ch && changed) *changed = 1;
        if (obj) {
            if (last) obLink(last, obj);
            else first = obj;
            last = obj;
        }
        i = static_cast<int16_t>(i + (used > 0 ? used : 1));
    }
    return first;
}
