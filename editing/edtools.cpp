// Choosing a drawing tool: the tool table, the shape parameters a tool asks
// for, and the drawing side's command entry.
#include <cstdlib>
#include "editing/ed3dtext.h"
#include "editing/edbrush.h"
#include "editing/edchart.h"
#include "editing/eddraw.h"
#include "editing/note.h"
#include "editing/pen.h"
#include "editing/selcur.h"
#include "editing/spoobj.h"
#include "editing/stardlg.h"
#include "editing/tbcreate.h"
#include "editing/toolshape.h"
#include "editing/udstep.h"
#include "formlogic/fldpropwnd.h"
#include "foundation/mwrec.h"
#include "model/objtypes.h"
#include "workspace/bl.h"
#include "workspace/clr.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
// Every palette and menu tool, then the variants (shown as another button).
// Kind 0: the kind comes with the command (the palette's lParam).
const EdToolRow kTools[] = {
    {301, 301, 2, 0, false},      {302, 302, 3, 0, false},      {306, 306, 7, 0, false},
    {309, 309, 10, 0, false},     {310, 310, 11, 0, false},     {311, 311, 12, 0, false},
    {313, 313, 14, 0, false},     {314, 314, 15, 0, false},     {316, 316, 18, 0, false},
    {317, 317, 0, 0, false},      {318, 318, 40, 0, false},     {321, 321, 43, 0, false},
    {322, 322, 44, 0, false},     {323, 323, 45, 0, false},     {326, 326, 17, 0, false},
    {328, 328, 13, 0, false},     {329, 329, 24, 0, false},     {330, 330, 25, 0, false},
    {332, 332, 138, 0, false},    {335, 335, 35, 0, false},     {336, 336, 78, 0, false},
    {337, 337, 0, 0, false},      {342, 342, 31, 0, false},     {343, 343, 32, 0, false},
    {344, 344, 22, 0, false},     {345, 345, 57, 0, false},     {346, 346, 58, 0, false},
    {347, 347, 52, 0, false},     {348, 348, 36, 0, false},     {1210, 1210, 0, 0, false},
    {1340, 1340, 402, 0, false},  {1345, 1345, 491, 0, false},  {1346, 1346, 492, 0, false},
    {1350, 1350, 297, 0, false},  {1351, 1351, 0, 0, false},    {1352, 1352, 116, 0, false},
    {1353, 1353, 96, 0, false},   {1354, 1354, 54, 0, false},   {1355, 1355, 39, 0, false},
    {1356, 1356, 26, 0, false},   {1357, 1357, 0, 0, false},    {1358, 1358, 133, 0, false},
    {1360, 1360, 409, 0, false},  {1361, 1361, 410, 0, false},  {2222, 2222, -40, 0, false},
    // Variants.
    {319, 319, 41, 0, true},      {338, 1377, 405, 0, true},    {340, 340, 407, 0, true},
    {341, 341, 408, 0, true},     {349, 349, 55, 0, true},      {1362, 333, 400, 0, true},
    {1363, 333, 431, 0, true},    {1364, 333, 432, 0, true},    {1367, 334, 401, 0, true},
    {1368, 333, 441, 0, true},    {1369, 333, 442, 0, true},    {1372, 339, 406, 0, true},
    {1373, 339, 421, 0, true},    {1374, 339, 422, 0, true},    {1378, 1377, 480, 0, true},
    {1379, 1377, 481, 0, true},   {1380, 307, 8, 0.25, true},   {1381, 307, 8, 0.4, true},
    {1382, 307, 8, 0.6, true},    {1391, 1391, 124, 0, true},   {1392, 1392, 42, 0, true},
};

// True while edChooseTool runs. A call that arrives meanwhile, for instance through a message
// handled by one of its dialogs, returns 1 and does nothing.
bool g_choosing = false;

// Clears the flag on every way out of edChooseTool, the early returns of a cancelled dialog
// included.
struct ChoosingGuard {
    ChoosingGuard() { g_choosing = true; }
    ~ChoosingGuard() { g_choosing = false; }
};

// The kinds whose choice makes the frame swatch active. Not the brush line
// (26): its strokes take the foreground colour and its tool recolours them
// from the foreground swatch, so choosing it leaves the swatch alone.
bool toolsIsLineKind(int16_t kind)
{
    switch (kind) {
    case 2: case 3: case 4: case 5: case 14: case 17: case 18: case 22: case 402: case 413: return true;
    default: return false;
    }
}

// The button of the command pressed on the drawing-tool palette and on the
// More Objects windows of this thread.
void showPressed(int16_t command)
{
    HWND frame = mwGetFrame();
    // Both the frame and its palette may be missing; the More Objects windows are still searched
    // then.
    if (HWND draw = frame ? mwGetToolBox(frame) : nullptr) blSelectCmd(draw, command);
    const DWORD thread = GetCurrentThreadId();
    for (HWND w = FindWindowExA(nullptr, nullptr, "qz_btnlist", "More Objects"); w;
         w = FindWindowExA(nullptr, w, "qz_btnlist", "More Objects"))
        if (GetWindowThreadProcessId(w, nullptr) == thread) blSelectCmd(w, command);
}

// Selection mode with nothing selected: where a cancelled tool goes.
void backToSelection(HWND ws)
{
    if (wsGetMode(ws) == kEdDrawMode) wsExitMode(ws, false);
    selSelectObj(ws, nullptr);
}

// A kind in the low word of lp wins over the table's. The cast keeps the sign, so 0xFFD8 arrives
// as -40, the second text tool kind. The result is 0 when neither source names a kind.
int16_t kindOf(const EdToolRow* row, LPARAM lp)
{
    const int16_t given = static_cast<int16_t>(LOWORD(lp));
    if (given) return given;
    return row ? row->kind : 0;
}
}  // namespace

// Looks at the command column only. A number that occurs just as shownAs, such as 333 or 307,
// finds no row and gives null.
const EdToolRow* edToolRow(int command)
{
    for (const EdToolRow& r : kTools)
        if (r.command == command) return &r;
    return nullptr;
}

// Leaves the current mode, clears the selection, then starts the mode that belongs to the kind.
// The command only picks the button to show and is handed on to the mode; the kind decides what is
// drawn. Returns 0 without a view state or when the polygon or star dialog gives no usable answer.
int edChooseTool(HWND ws, int command, int16_t kind)
{
    if (g_choosing) return 1;
    if (!wsGetState(ws)) return 0;
    // Set up only after the test above: a guard in a nested call would clear the flag on its
    // return while the outer call is still running.
    ChoosingGuard guard;
    fldPropClose();
    udClear(ws);
    // Read before wsEndMode, which may change the mode; the test below accepts drawing mode from
    // either side of that call.
    const int16_t mode = wsGetMode(ws);
    wsEndMode(ws, 1);
    if (wsGetMode(ws) == kEdDrawMode || mode == kEdDrawMode) wsExitMode(ws, false);
    else selSetCurrent(ws, nullptr);

    wsSetSelType(ws, kind);
    // The swatch can only be selected while the colour window exists.
    if ((toolsIsLineKind(kind) || kind == kObtDimensionSpan) && clrGetWnd()) clrSelectSwatch(kClrSwatchFrame);
    // Command 0 chooses a tool without touching any button.
    if (command) showPressed(static_cast<int16_t>(command));

    ToolShapeParams* shape = edGetToolShapeParams();
    switch (kind) {
    case kEdToolNote: edNewNote(ws); break;
    case kObtTable:
    case kObtReport: tbEnterDrawMode(ws); break;
    case kEdToolPolygon: {
        int16_t nodes = 0;
        // A polygon needs at least 3 corners; fewer are treated like a cancel. The shared
        // parameters are written only after this test, so a cancel keeps the previous count.
        if (!edPolygonDlg(ws, &nodes) || nodes <= 2) {
            backToSelection(ws);
            return 0;
        }
        shape->nodes = nodes;
        wsEnterMode(ws, kEdDrawMode, edDrawModeProc, command, 0);
        break;
    }
    case kEdToolStar: {
        int16_t nodes = 0, percent = 0;
        // Both ends of the percentage, 0 and 100, are accepted.
        if (!edStarDlg(ws, &nodes, &percent) || nodes <= 2 || percent < 0 || percent > 100) {
            backToSelection(ws);
            return 0;
        }
        shape->nodes = nodes;
        shape->innerPercent = percent;
        wsEnterMode(ws, kEdDrawMode, edDrawModeProc, command, 0);
        break;
    }
    case kObtText:
    case -40: wsEnterMode(ws, kEdDrawMode, edTextToolProc, command, 0); break;
    case kObtPolyline: case kObtPolygon: case kObtPolyHV: penEnterPolyline(ws, kind); break;
    case kObtBezier: case kObtClosedCurve: penEnterCurve(ws, kind); break;
    default: {
        bool cancelled = false;
        // True means the kind was handled there, and cancelled tells whether the user backed out.
        // Only kinds it does not take fall through to the general drawing mode.
        if (spoStartTool(ws, kind, command, &cancelled)) {
            if (cancelled) backToSelection(ws);
            break;
        }
        wsEnterMode(ws, kEdDrawMode, edDrawModeProc, command, 0);
        break;
    }
    }
    tboxClearSel();
    return 1;
}

// Turns a variant into its kind plus the command of the button it is shown under. Command 1381,
// for example, stores corner ratio 0.4 and goes on as command 307 with kind 8. Returns 0 for a
// command that is unknown or not a variant.
int edChooseSpecialTool(HWND ws, int command)
{
    const EdToolRow* row = edToolRow(command);
    if (!row || !row->variant) return 0;
    fldPropClose();
    // A row with ratio 0 leaves the stored ratio as it was.
    if (row->cornerRatio > 0) edGetToolShapeParams()->cornerRatio = row->cornerRatio;
    return edChooseTool(ws, row->shownAs, row->kind);
}

// The result tells whether the id belongs here, not whether a tool was started: a cancelled dialog
// still gives true.
bool edDrawCommand(HWND view, GmHandle, int id, LPARAM lp)
{
    switch (id) {
    case kEdCmdDropEnter:
    case kEdCmdDropMake:
    case kEdCmdDropRect: edDropCommand(view, id, lp); return true;
    case kEdCmdDateStamp: edInsertDateStamp(view, false); return true;
    case kEdCmdSqlStamp: edInsertDateStamp(view, true); return true;
    // Claimed without any action, so the caller sees them as handled.
    case 1396:
    case 1397: return true;
    default: break;
    }
    const EdToolRow* row = edToolRow(id);
    if (!row) return false;
    // A variant takes its kind from the table and ignores lp; only plain tools let lp choose the
    // kind.
    if (row->variant) edChooseSpecialTool(view, id);
    else edChooseTool(view, id, kindOf(row, lp));
    return true;
}
