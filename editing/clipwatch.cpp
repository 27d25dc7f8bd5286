// The Paste button by the clipboard's content.
#include "editing/clipwatch.h"
#include "editing/clipfmt.h"
#include "editor/txclip.h"
#include "foundation/mwrec.h"
#include "tables/tbcellclip.h"
#include "workspace/bl.h"
#include "workspace/docframe.h"
#include "workspace/wsview.h"

namespace {
enum { kModeVerticalText = 20, kModeTableCells = 21, kCmdPaste = 203 };
}  // namespace

// The view's mode decides which test applies: vertical text and table cells have their own, and
// other modes use the six-format list.
bool clipWatchCanPaste(HWND view)
{
    if (!view) return false;
    switch (wsGetMode(view)) {
    case kModeVerticalText: return txCanPaste() != 0;
    case kModeTableCells: return tbCanPasteCells(view);
    default: return clipCanPasteQuiet(view);
    }
}

LRESULT clipWatchDrawClipboard(HWND frame, UINT msg, WPARAM wp, LPARAM lp)
{
    if (HWND bar = mwGetStdBar(frame)) blEnableCmd(bar, kCmdPaste, clipWatchCanPaste(mwGetActiveWs()));
    // The message is passed along the viewer chain, or later viewers would miss the change; the
    // comparison with frame stops it from sending to itself.
    HWND next = mwGetNextViewer(frame);
    if (next && next != frame && IsWindow(next)) SendMessageA(next, msg, wp, lp);
    return 0;
}
