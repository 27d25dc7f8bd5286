// Vertical text on fields; the typed vertical words.
#include "editing/edtxvert.h"
#include <string.h>
#include <initializer_list>
#include "editing/edtxcmd.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldrec.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

// The type is tested first, so the vertical option is read and set only on entry fields. A null
// handle, another type or a field already vertical answers 0 and does not mark the form modified.
int edFieldVertical(HWND ws, GmHandle field)
{
    if (!field || !fldIsEntryType(obGetType(field))) return 0;
    if (fldIsVertical(field)) {
        msgError(ws, "The field object already uses vertical text.  Command ignored.");
        return 0;
    }
    fldSetVertical(field, true);
    wsSetModified(ws);
    return 1;
}

int edTypedVertical(HWND ws, GmHandle sel)
{
    if (!sel) return 0;
    const int16_t t = obGetType(sel);
    if (t == kObtText) return edToVertical(ws, sel);
    if (fldIsEntryType(t)) {
        // Told when it already is vertical, and still a success.
        edFieldVertical(ws, sel);
        return 1;
    }
    return 0;
}

// Compares the whole word: VTEXT is taken, vtext2 is not, and a null pointer is false.
bool edIsVerticalWord(const char* word)
{
    if (!word) return false;
    for (const char* w : {"tx270", "vertx", "vtext"})
        if (_stricmp(word, w) == 0) return true;
    return false;
}
