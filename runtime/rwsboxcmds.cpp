// The page window's commands on the values of its boxes.
#include "runtime/rwsboxcmds.h"
#include <cstdio>
#include <cstring>
#include "editor/txcommand.h"
#include "editor/txeditstate.h"
#include "fillin/fisclipcmd.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibcheck.h"
#include "fillin/ibchoose.h"
#include "fillin/ibimage.h"
#include "fillin/ibinplace.h"
#include "fillin/ibquery.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibstamp.h"
#include "model/objtypes.h"
#include "runtime/rwsfieldfile.h"

namespace {
const int kCut = 201, kPaste = 203;
// Picture-file and the runtime's own file boxes choose a file rather than a list item.
const int16_t kDtImageFileDrawing = 110;

// The open text edit takes the command itself: 1 when it acted.
int editTakes(HWND w, int id)
{
    if (!fisIsTextEditing(w)) return -1;
    HWND edit = txGetEditWnd();
    return edit && txOnCommand(edit, id, 0) == 0 ? 1 : 0;
}
}  // namespace

// Both run on values that may already be current, so the page may not
// change: the message line tells that they ran.
int rwsRecalcCmd(HWND w, LPARAM)
{
    if (ibCount(w) > 0) ibRecalcAll(w);
    if (IsWindow(w)) fisSetStatusText(w, "The calculated fields are up to date.");
    return 1;
}

int rwsUpdateDatesCmd(HWND w, LPARAM)
{
    if (ibCount(w) > 0) ibStampAll(w);
    if (IsWindow(w)) fisSetStatusText(w, "The date and time fields show the current date and time.");
    return 1;
}

int rwsToggleCurrentCheck(HWND w, LPARAM)
{
    const int16_t n = fisCurBox(w);
    if (n < 0 || ibGetKind(w, n) != kObtCheckbox) return 0;
    return ibToggleCheckBox(w, n) ? 1 : 0;
}

int rwsSelectItem(HWND w, LPARAM arg)
{
    const int16_t n = fisCurBox(w);
    if (n < 0) return 0;
    switch (ibGetDataType(w, n)) {
    case kIbDtImage:
    case kIbDtImageFile:
    case kIbDtTextFile:
    case kDtImageFileDrawing: return rwsSelectFieldFile(w, arg);
    default: return ibChooseFromList(w, n) == 1 ? 1 : 0;
    }
}

int rwsCutCmd(HWND w, LPARAM)
{
    const int edit = editTakes(w, kCut);
    if (edit >= 0) return edit;
    return fisCutCurValue(w) ? 1 : 0;
}

int rwsPasteCmd(HWND w, LPARAM)
{
    const int edit = editTakes(w, kPaste);
    if (edit >= 0) return edit;
    return fisPasteCurValue(w) ? 1 : 0;
}

std::string rwsBoxListing(HWND w)
{
    std::string out;
    const int16_t n = ibCount(w);
    const InputBoxRec* list = n > 0 ? ibLockList(w) : nullptr;
    for (int16_t i = 0; list && i < n; ++i) {
        char name[33];
        memcpy(name, list[i].name, 32);
        name[32] = 0;
        char line[96];
        snprintf(line, sizeof line, "%d. %s.  Type=%d, DT=%d\r\n", i, name, list[i].kind, list[i].dataType);
        out += line;
    }
    if (list) ibUnlockList(w);
    return out;
}

int rwsBoxListingCmd(HWND w, LPARAM)
{
    rwsBoxListing(w);
    return 1;
}
