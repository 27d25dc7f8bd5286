// The font of a kind-51 field.
#include "formlogic/fld51font.h"
#include "formlogic/fldrec.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "richtext/txcode.h"

GmHandle fld51SetFont(HWND ws, GmHandle field, const LOGFONTA* lf)
{
    if (!lf) return field;
    {
        GmLock<ObjRec> r(field);
        EntryFieldData* d = r && r->type == kObtSimpleField ? fldDataOf(r.get()) : nullptr;
        if (!d) return field;
        d->font = *lf;
    }
    // The display text without its font codes; text that does not check is
    // left for the layout, which measures only what it can read.
    if (GmHandle text = fldGetPropDup(field, kFpDisplayText)) {
        const int32_t room = static_cast<int32_t>(gmSize(text));
        int32_t n = -1;
        {
            GmLock<char> t(text);
            if (t && txCheckText(t.get(), room) >= 0) {
                txRemoveFontCodes(t.get());
                n = txCheckText(t.get(), room);
            }
        }
        if (n >= 0) {
            GmLock<char> t(text);
            field = fldSetProp(field, kFpDisplayText, t.get(), n + 1);
        }
        gmFree(text);
    }
    return fldLayoutText(ws, field);
}
