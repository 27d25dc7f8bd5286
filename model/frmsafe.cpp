// The safe setting of a form.
#include "model/frmsafe.h"
#include <cstring>

// Builds the special-options record and switches on a form's safe setting by merging both special
// flags into its resource and then marking the form as not traced.
GmHandle frmNewSpecial(int32_t flags)
{
    SpecialOptions s;
    memset(&s, 0, sizeof s);
    s.length = static_cast<int32_t>(sizeof s);
    s.flags = flags;
    return gmFromBytes(&s, sizeof s);
}

GmHandle frmMakeSafe(GmHandle form)
{
    if (!form) return nullptr;
    const int32_t both = kFrmSpecialFlushClipboard | kFrmSpecialEncodeObjects;
    GmHandle block = frmGetSpecial(form);
    // A usable block keeps its other flags; an absent or short one is replaced.
    if (block && gmSize(block) >= sizeof(SpecialOptions)) {
        GmLock<SpecialOptions> s(block);
        s->flags |= both;
    } else {
        gmFree(block);
        block = frmNewSpecial(both);
    }
    if (!block) return nullptr;
    GmHandle stored = frmSetSpecial(form, block);
    gmFree(block);
    if (!stored) return nullptr;
    // Uses the answered handle, since storing may have moved the form.
    frmSetOptions(stored, static_cast<uint16_t>(frmGetOptions(stored) | kFrmOptNotTraced));
    return stored;
}
