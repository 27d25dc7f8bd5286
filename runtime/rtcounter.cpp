// Counterparts of design-program functions in the runtime.
#include "runtime/rtcounter.h"
#include <cstring>
#include "model/layer.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "workspace/wsview.h"

void rtSkipFontShow(HWND) {}
void rtSkipStatusA(HWND) {}
void rtSkipStatusB(HWND) {}
void rtSkipStatusC(HWND) {}
void rtSkipStatusD(HWND) {}
void rtSkipSetCurObj(HWND, GmHandle) {}
void rtSkipSelColours(HWND, GmHandle) {}
int rtSkipEditStep(HWND, GmHandle, int16_t) { return 1; }
void rtSkipEditFlush(HWND) {}
int rtSkipUndoCheck(HWND) { return 0; }
void rtClearPatternRec(void* rec24)
{
    // The size is fixed at 24 bytes, so the caller's record must be at least that long; null is
    // accepted.
    if (rec24) memset(rec24, 0, 24);
}
void rtSkipAutoSaveA(HWND) {}
int rtSkipAutoSaveB(HWND) { return 1; }
int rtSkipAutoSaveC() { return 20; }
int rtSkipDrawItem(HWND, const DRAWITEMSTRUCT*) { return 0; }
int rtSkipMeasureItem(HWND, MEASUREITEMSTRUCT*) { return 0; }
void rtSkipMenuSample(HDC, int16_t, const RECT*) {}
void rtSkipMenuSampleTable(int16_t) {}
int rtSkipSelectTool(HWND) { return 0; }
int rtSkipDrawMode() { return 0; }
int rtSkipContextMenu(HWND, POINT) { return 0; }
int rtSkipPageLayout(HWND) { return 0; }
void rtSkipToolNotify(HWND) {}
void rtSkipStatusRefreshA(HWND) {}
void rtSkipStatusRefreshB(HWND) {}
int rtSkipPageName(HWND) { return 0; }
int rtSkipPageNumbers(HWND) { return 0; }
int rtSkipTableMenu(HWND, GmHandle) { return 0; }
void rtSkipTableMenuA(HMENU) {}
void rtSkipTableMenuB(HMENU) {}
void rtSkipTableMenuC(HMENU) {}
void rtSkipMenuStateA(HMENU) {}
void rtSkipMenuStateB(HMENU) {}
int rtSkipAlignDlg(HWND, GmHandle) { return 0; }
int rtSkipEditOptDlg(HWND, GmHandle) { return 0; }
int rtSkipFmtDlg(HWND, GmHandle) { return 0; }
int rtSkipFieldDlgA(HWND, GmHandle) { return 0; }
int rtSkipFieldDlgB(HWND, GmHandle) { return 0; }
int rtSkipFieldDlgC(HWND, GmHandle) { return 0; }
int rtSkipCellStyleDlg(HWND, GmHandle) { return 0; }
int rtSkipStyleMap(int16_t) { return 0; }
void rtSkipFieldToType7(GmHandle) {}
// Hands the flags back as they came; answering 0 like its neighbours would wipe the field's flags.
uint32_t rtPassFieldFlags(int16_t, uint32_t flags) { return flags; }
void rtSkipUndoButton(bool) {}
void rtSkipToolBoxCmd(int16_t) {}
int rtSkipDwgCall(HDC, int16_t, const void*, const char*, const PageRect*) { return 0; }
int rtOdbcFreeEnv(void*) { return 1; }

int rtOdbcGetConnStrings(GmHandle, char* source, char* user, char* password)
{
    // Each buffer is optional and is made an empty string, so a caller that ignores the 0 still
    // finds terminated text.
    if (source) source[0] = 0;
    if (user) user[0] = 0;
    if (password) password[0] = 0;
    return 0;
}

LRESULT CALLBACK rtSkipUtilWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Gives the window standard behaviour; answering 0 to every message would, for example, make
    // WM_NCCREATE fail and with it the creation of the window.
    return DefWindowProcA(w, msg, wp, lp);
}

// The message log is never switched on in this program.
void rtLogMessage(const char*) {}
int rtFillHookFlag() { return 0; }
int rmwCmdLineHook(const char*) { return 0; }
int rtSkipSearchA(HWND) { return 1; }
int rtSkipSearchB(HWND) { return 1; }
int rtSkipSearchC(HWND) { return 1; }

int rtSkipCmdTableD(const char*, int16_t* id)
{
    // Cleared along with the "not found" answer, so no earlier id is left for the caller to use.
    if (id) *id = 0;
    return 0;
}

int rtSkipCmdTableE(const char*, int16_t* id)
{
    if (id) *id = 0;
    return 0;
}

GmHandle rtSkipDbQueryList(HWND, GmHandle) { return nullptr; }
int rtSkipDbQueryTest(HWND, GmHandle) { return 0; }
int rtSkipCmdHook(HWND) { return 1; }
int rtSkipMergeHook(HWND) { return 0; }
void rtSkipCloseHook(HWND) {}
int rtSkipTabHook(HWND) { return 0; }
void rtSkipCmdWinOk(HWND) {}

void rtInitObjHeader(GmHandle obj, int16_t type)
{
    // A block too short for the header is left untouched, since the writes below would run past
    // its end. Fields not set here, such as the rectangle, keep their contents.
    if (gmSize(obj) < static_cast<uint32_t>(kObHeaderSize)) return;
    GmLock<ObjRec> r(obj);
    if (!r) return;
    r->type = type;
    r->layer = static_cast<uint8_t>(lyrGetCurrent());
    r->nameLen = 0;
    r->fillKind = 0;
    // Scales start at kObScaleOne, not 0, which would shrink the object to nothing.
    r->xScale = kObScaleOne;
    r->yScale = kObScaleOne;
}

GmHandle rtMakeObj(GmHandle obj, int16_t type, const PagePoint* points, int16_t count)
{
    // The block is handed back even when it is too short, so the answer does not show whether the
    // header was written.
    if (gmSize(obj) < static_cast<uint32_t>(kObHeaderSize)) return obj;
    rtInitObjHeader(obj, type);
    // Without points the rectangle stays as it was. Otherwise it becomes the bounds of all the
    // points, whatever their order.
    if (points && count > 0) {
        PageRect r;
        rcBoundPts(points, count, &r);
        obSetRect(obj, &r);
    }
    return obj;
}

int rtSelectObj(HWND w, GmHandle obj)
{
    if (!w) return 0;
    wsSetSelObj(w, obj);
    // A null object clears the selection: the type becomes 0 and nothing is repainted. The answer
    // is still 1, as 0 means there was no window.
    wsSetSelType(w, obj ? obGetType(obj) : static_cast<int16_t>(0));
    if (obj) obInvalidate(w, obj);
    return 1;
}
