// Copy of the current box's value or of a box range.
#include "fillin/fiscopy.h"
#include "fillin/fishooks.h"
#include "fillin/fisrange.h"
#include "fillin/fisstate.h"
#include "fillin/ibimage.h"
#include "fillin/ibinplace.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"

// Puts one box's value or a range's values on the clipboard. A current box wins over a range, and
// a picture bypasses the hook.
bool fisCopyCurValue(HWND w)
{
    if (fisIsTextEditing(w)) return false;
    const int16_t n = fisCurBox(w);
    if (n < 0) {
        if (!fisGetBoxRange(w)) return false;
        GmHandle values = fisCopyRangeValues(w);
        const bool done = values && fisHooks().rwsCopyFieldValue(w, values, 0);
        // The values were gathered for this copy, so they are freed whatever the hook answered.
        gmFree(values);
        return done;
    }
    int32_t format = 0;
    const int16_t type = ibGetTypeFormat(w, n, &format);
    GmHandle value = ibGetValue(w, n);
    if (type == 11) return ibCopyImage(w, value);
    return value && fisHooks().rwsCopyFieldValue(w, value, format);
}
