// Thin version: the current box's value handed to the clipboard service; a
// box range copies its values and a picture box its picture.
#include "fillin/fiscopythin.h"
#include "fillin/fishooks.h"
#include "fillin/fisrange.h"
#include "fillin/fisstate.h"
#include "fillin/ibimage.h"
#include "fillin/ibinplace.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"

bool fisCopyCurValue(HWND w)
{
    if (fisIsTextEditing(w)) return false;
    if (fisGetBoxRange(w)) {
        GmHandle values = fisCopyRangeValues(w);
        const bool done = values && fisHooks().rwsCopyFieldValue(w, values, 0);
        gmFree(values);
        return done;
    }
    const int16_t n = fisCurBox(w);
    if (n < 0) return false;
    int32_t format = 0;
    const int16_t type = ibGetTypeFormat(w, n, &format);
    GmHandle value = ibGetValue(w, n);
    if (type == 11) return ibCopyImage(w, value);
    return value && fisHooks().rwsCopyFieldValue(w, value, format);
}
