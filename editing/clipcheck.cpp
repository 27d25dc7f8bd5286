// The checks a pasted object goes through: its name against the page's,
// and a pasted text against the page margins.
#include "editing/clipfmt.h"
#include "editing/clipint.h"
#include "editing/edmake.h"
#include <cstdio>
#include "foundation/msg.h"
#include "foundation/valdlg.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "workspace/wsnames.h"

namespace {
// What the bottom-of-page choice posts to the page view.
enum { kCmdFlowText = 2202, kCmdCutoffText = 2203, kCmdFontSize = 455, kKeepText = 1 };

// Touching edges count as outside: a rectangle ending at x 100 does not overlap one starting at
// 100.
bool outside(const PageRect& a, const PageRect& b)
{
    return a.right <= b.left || a.left >= b.right || a.bottom <= b.top || a.top >= b.bottom;
}
}  // namespace

// An unnamed object returns before the page is searched. On a clash the name is cleared whatever
// tell says; tell decides only whether the box is shown.
bool clipCheckName(HWND ws, GmHandle obj, bool tell)
{
    char name[32];
    obGetName(obj, name);
    if (!name[0] || !wsFindObjByName(ws, name)) return false;
    if (tell) {
        char text[128];
        snprintf(text, sizeof text, "The object's name \r\n'%s'\r\n has been used.  Rename if desired", name);
        msgMessage(ws, text, MB_OK | MB_ICONINFORMATION);
    }
    char none[1] = "";
    obSetName(obj, none);
    return true;
}

void clipCheckTextFit(HWND ws, GmHandle obj)
{
    if (!obj) return;
    PageRect frame, r;
    edDefaultTextRect(ws, &frame);
    obGetRect(obj, &r);
    // With a frame from 100 to 900, a text at 950 to 1000 gets this message and returns, so the
    // second question does not follow. A text taller than the frame skips this test and goes on to
    // the bottom check.
    if (frame.bottom - frame.top >= r.bottom - r.top && outside(r, frame)) {
        msgMessage(ws, "The text object is outside your page margin.  You may want to move it afterward.",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (r.bottom <= frame.bottom) return;
    static const char* const kTexts[4] = {"Keep the text as is.", "Flow to the next page.",
                                          "Cutoff at the bottom of the page.",
                                          "Reduce to a smaller font and see if it fits."};
    static const int32_t kValues[4] = {kKeepText, kCmdFlowText, kCmdCutoffText, kCmdFontSize};
    const int32_t chosen =
        dlgChoice(clipOwner(ws), "Text exceeds the bottom of the page (margin).  You can:", kTexts, kValues, 4);
    // Posting does not wait for the view to handle the command; 0 and the keep choice post
    // nothing.
    if (chosen != 0 && chosen != kKeepText && ws) PostMessageA(ws, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}
