// The page window's spelling commands. The check itself is the editor's
// (spCheckField); here the boxes are walked and each one's edit is opened
// for it.
#include "runtime/rwsspell.h"
#include <cstdint>
#include "editor/spcheck.h"
#include "fillin/fiserror.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibleave.h"
#include "fillin/ibrec.h"
#include "foundation/msg.h"

namespace {
// Text and rich text boxes with a value that the Tab key reaches.
bool isCheckedBox(HWND w, int16_t n)
{
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    const bool yes = (b->dataType == 3 || b->dataType == 14) && b->value && (b->flags & kIbfTabStop);
    ibUnlockList(w);
    return yes;
}

// Box n takes the focus with its edit open, the whole text not selected as
// it opens (that selection would land in the middle of the check); its own
// flags come back afterwards. -1 when it did not take the focus, else
// whether the check ran to its end (0 when the user cancelled or the check
// could not run).
int checkBox(HWND w, int16_t n)
{
    const int32_t flags = ibGetEditFlags(w, n);
    ibSetEditFlags(w, n, flags & ~kIbEditSelectAll);
    int result = -1;
    if (ibGoTo(w, n) && IsWindow(w) && fisCurBox(w) == n && fisIsTextEditing(w)) {
        int finished = 0;
        result = spCheckField(w, 0, &finished) && finished ? 1 : 0;
    }
    if (IsWindow(w)) ibSetEditFlags(w, n, flags);
    return result;
}

// The current box left with its checks, none current afterwards. A box that
// refuses stays current with its edit open again and says why.
bool leaveCurrent(HWND w)
{
    const int16_t cur = fisCurBox(w);
    if (cur < 0) return true;
    if (!ibEndTextEdit(w, 0)) return false;
    const int left = ibLeave(w, cur);
    if (!IsWindow(w)) return false;
    if (left == kIbStay) {
        ibActivate(w, cur, PagePoint{0, 0});
        fisShowLastError(w);
        return false;
    }
    if (left != kIbLeft) return false;
    ibSetCurrent(w, -1);
    return true;
}
}  // namespace

int rwsSpellMessage(HWND view, LPARAM)
{
    if (fisIsTextEditing(view)) return txSpellEdit(view, 1) ? 1 : 0;
    msgBeep();
    msgMessage(view, "Spell check is done only during text edit", MB_OK | MB_ICONINFORMATION);
    return 1;
}

int rwsSpellCheckFields(HWND view, LPARAM)
{
    if (ibCount(view) <= 0) return 0;
    if (!leaveCurrent(view)) return 0;
    for (int16_t n = 0; IsWindow(view) && n < ibCount(view); ++n) {
        if (!isCheckedBox(view, n)) continue;
        if (checkBox(view, n) == 0) break;
    }
    return 1;
}
