// The runtime's bodies of the fill-in engine's hooks.
#include "runtime/rtfillhooks.h"
#include "runtime/rcdreset.h"
#include <windows.h>
#include "fillin/fisdraw.h"
#include "fillin/fishooks.h"
#include "foundation/mwrec.h"
#include "model/envrtopt.h"
#include "rtdatabase/dbuhooks.h"
#include "rtdatabase/rcdhooks.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdhooks.h"
#include "runtime/rcdundo.h"
#include "runtime/rmwframe.h"
#include "runtime/rtcview.h"
#include "runtime/rtcmdhost.h"
#include "runtime/rtlisthooks.h"
#include "runtime/plist.h"
#include "runtime/rws.h"
#include "runtime/rwshist.h"
#include "runtime/rwsclip.h"
#include "runtime/rwslink.h"
#include "workspace/docframe.h"

namespace {
// Connects the fill-in engine to the runtime by building one hook table and installing it. The
// table starts from the design program's hooks, runtime functions then replace single entries, and
// three other modules add theirs before the table is handed over. The small functions here adapt
// signatures, mostly turning int results into bool or supplying a fixed argument.
const int kButtonPixels = 16;
const int kPageUnitsPerInch = 1440;

void setToolMode(int mode)
{
    HWND frame = mwGetFrame();
    // Without a frame the request is dropped.
    if (frame) rmwSetToolMode(frame, mwGetActiveWs(), mode);
}

int16_t displayStyle() { return envSizedDisplay() ? 2 : 0; }

bool copyFieldValue(HWND w, GmHandle value, int32_t format) { return rwsCopyFieldValue(w, value, format) != 0; }
bool clearField(HWND w) { return rcdClearField(w, 0) != 0; }
bool canPasteFieldValue(HWND w) { return rwsCanPasteFieldValue(w) != 0; }
void reportLinkError(HWND w, InputBoxRec* box, const char* path, int code) { rwsLinkReport(w, box, path, code); }
}  // namespace

int32_t rtListButtonWidth()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // 16 pixels are 240 units at 96 dpi and 192 at 120 dpi, so the button keeps its size on
    // screen. 96 stands in when no resolution can be read.
    return MulDiv(kButtonPixels, kPageUnitsPerInch, dpi > 0 ? dpi : 96);
}

void rtInstallFillInHooks()
{
    // Starting from the design hooks means an entry not assigned below keeps a working body
    // instead of being empty.
    FisHooks h = fisDesignHooks();
    h.rcmdRunScript = rcmdRunScript;
    h.ibListButtonWidth = rtListButtonWidth;
    h.rwsDropList = plDropDownEntry;
    h.rwsDropDbList = plDropDownLinked;
    h.rwsFillRowFromRecord = plFillFromRecord;
    h.rwsShowDropDown = plShowDropDown;
    h.rcdClearUndo = rcdClearUndo;
    h.rcdSaveUndo = rcdSaveUndo;
    h.rcdFreeUndoData = rcdFreeUndo;
    h.rmwSetToolMode = setToolMode;
    h.optHighlightRequired = envHighlightRequired;
    h.optConfirmPrograms = envConfirmPrograms;
    h.optShowDebugWindow = envShowDebugWindow;
    h.optHighlight3D = envIs3dHighlight;
    h.optDropDownLists = envDropDownLists;
    h.optDisplayStyle = displayStyle;
    h.rwsDrawBoxValues = rwsDrawPageValues;
    h.ibListOnly = rtListOnly;
    h.ibEntryInList = rtEntryInList;
    h.fisRequestList = rtRequestList;
    h.fisClearListRequest = rtClearListRequest;
    h.fisFreeHistoryList = rwsHistFree;
    h.rwsCopyFieldValue = copyFieldValue;
    h.rwsClearField = clearField;
    h.rwsPasteObject = rwsPasteFieldValue;
    h.rwsCanPaste = canPasteFieldValue;
    h.rwsReportLinkError = reportLinkError;
    h.rwsRetrieveRecord = rwsLinkOnLeave;
    h.rwsCheckObjLink = rwsCheckObjLink;
    h.rwsPickLinkedRecord = rwsLinkPick;
    // This and the two fill calls below get the table after the assignments above, so whatever
    // they set replaces an earlier entry.
    rcdFillHooks(&h);
    h.rptbNewView = rtcCreate;
    dbuFillHooks(&h);
    rcmdInstallFillInHooks(&h);
    // The table must be complete here; later changes to this local would not belong to the
    // installation.
    fisSetHooks(&h);
    fisInstallDrawHooks();
    rtInstallCommandHost();
}
