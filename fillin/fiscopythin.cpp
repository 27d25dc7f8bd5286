// Thin version: the current box's value handed to the clipboard service.
#include "fillin/fiscopythin.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibinplace.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"

bool fisCopyCurValue(HWND w)
{
    if (fisIsTextEditing(w)) return false;
    const int16_t n = fisCurBox(w);
    if (n < 0) return false;
    int32_t format = 0;
    ibGetTypeFormat(w, n, &format);
    GmHandle value = ibGetValue(w, n);
    return value && fisHooks().rwsCopyFieldValue(w, value, format);
}
