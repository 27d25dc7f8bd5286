// The runtime frame's top tool bar: its buttons, tool tips and the states
// the buttons take by form, page and mode.
#include "runtime/rmwframe.h"
#include <cstring>
#include <initializer_list>
#include "foundation/app.h"
#include "shell/mwproc.h"
#include "runtime/rws.h"
#include "runtime/rwshist.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Builds the tool bar from one static table and switches its buttons to suit the view.
// rmwCreateToolBar makes the bar, stores it in the frame's record and gives it its starting state
// through rmwResetTools. Later rmwUpdateTools sets the buttons from the view's mode and page
// count, while rmwSetToolMode cuts them down to a short list for certain modes. Buttons are
// addressed by command id and the tip table uses the same ids, so a new button needs a row in both
// tables.
const RmwToolButton kButtons[] = {
    {0, 170},   {1, 9100},  {2, 9101},  {3, 9118},  {4, 9410},  {5, 9411},  {6, 9094},  {7, 9412},
    {8, 9080},  {-1, 0},    {9, 625},   {10, 617},  {11, 618},  {12, 9191}, {13, 9192}, {14, 1201},
    {15, 191},  {16, 877},  {17, 2100}, {18, 439},  {-1, 0},    {19, 201},  {20, 202},  {21, 203},
    {22, 9150}, {23, 9201}, {-1, 0},    {24, 460},  {25, 455},  {26, 735},  {-1, 0},    {27, 9132},
    {28, 9131}, {29, 9130}, {30, 9133},
};
const int kButtonCount = static_cast<int>(sizeof kButtons / sizeof kButtons[0]);
// 31 buttons and 4 separators; the images run from 0 to 30, which is the 31 of kImages.
static_assert(sizeof kButtons / sizeof kButtons[0] == 35, "35 tool bar entries");
const int kImages = 31;

#pragma pack(push, 1)
// Packed to 4 + 24 bytes; a text may have at most 23 characters so that its terminator fits.
struct ToolTipRow {
    int32_t command;
    char text[24];
};
#pragma pack(pop)
static_assert(sizeof(ToolTipRow) == 28, "tool-tip row is 28 bytes");
const ToolTipRow kTips[] = {
    {170, "Favorite"},       {9100, "Open"},          {9101, "Close"},         {9118, "New Record"},
    {9410, "Open Record"},   {9411, "Save Record"},   {9094, "Update Record"}, {9412, "Data View"},
    {9080, "Search Database"}, {625, "Select Page"},  {617, "Previous Page"},  {618, "Next Page"},
    {9191, "Go Back"},       {9192, "Go Forward"},    {1201, "Print"},         {191, "Scale"},
    {877, "Slide Show"},     {2100, "To Upper Left"}, {439, "To Bottom Right"}, {201, "Cut"},
    {202, "Copy"},           {203, "Paste"},          {9150, "Clear Field"},   {9201, "Select Item"},
    {460, "Font"},           {455, "Size"},           {735, "Spell Check"},    {9132, "First Record"},
    {9131, "Previous Record"}, {9130, "Next Record"}, {9133, "Last Record"},
};
static_assert(sizeof kTips / sizeof kTips[0] == 31, "31 tool tips");

const int kRecordButtons[] = {9132, 9131, 9130, 9133};
// Leaves 170, 9100, 9412, 9080 and 191 enabled after a reset. 9361, 9362, 9363 and 143 have no
// button in kButtons, so the bar ignores them.
const int kResetOff[] = {9101, 9118, 9410, 9361, 9362, 9363, 9411, 9094, 625,  617,
                         618,  9191, 9192, 877,  143,  1201, 2100, 439,  201,  202,
                         203,  9150, 9201, 460,  455,  735,  9132, 9131, 9130, 9133};

// A null bar is ignored, so callers may pass the result of a failed lookup.
void enable(HWND bar, int id, bool on)
{
    if (bar) SendMessageA(bar, TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(on ? TRUE : FALSE, 0));
}
void hide(HWND bar, int id, bool off)
{
    if (bar) SendMessageA(bar, TB_HIDEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(off ? TRUE : FALSE, 0));
}
void enableAll(HWND bar, std::initializer_list<int> ids, bool on)
{
    for (int id : ids) enable(bar, id, on);
}
// Climbs to the topmost parent; a null view falls back to the main frame.
HWND frameOfView(HWND view)
{
    HWND w = view;
    while (w && GetParent(w)) w = GetParent(w);
    return w ? w : mwGetFrame();
}
int pagesOf(HWND view) { return view ? wsGetPageCount(view) : 0; }
}  // namespace

const RmwToolButton* rmwToolButtons(int* n)
{
    if (n) *n = kButtonCount;
    return kButtons;
}

// Null for an id without a row, which includes the separators' command 0.
const char* rmwToolTipText(int command)
{
    for (const ToolTipRow& row : kTips)
        if (row.command == command) return row.text;
    return nullptr;
}

HWND rmwCreateToolBar(HWND frame)
{
    TBBUTTON buttons[kButtonCount] = {};
    for (int i = 0; i < kButtonCount; ++i) {
        // For a separator iBitmap means its width, not an image, so -1 is replaced by 0, the
        // default width.
        buttons[i].iBitmap = kButtons[i].image < 0 ? 0 : kButtons[i].image;
        buttons[i].idCommand = kButtons[i].command;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = kButtons[i].command ? TBSTYLE_BUTTON : TBSTYLE_SEP;
    }
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE));
    HWND bar = CreateToolbarEx(frame, WS_CHILD | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS | WS_VISIBLE,
                               kRmwToolBarId, kImages, nullptr, 0, buttons, kButtonCount, 18, 18, 18, 18,
                               sizeof(TBBUTTON));
    if (!bar) return nullptr;
    HBITMAP images = static_cast<HBITMAP>(LoadImageA(inst, "top_menu", IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (images) {
        // With a null instance the second member is taken as a bitmap handle instead of a resource
        // id. If the bitmap fails to load, the bar is still made, without images.
        TBADDBITMAP add = {nullptr, reinterpret_cast<UINT_PTR>(images)};
        SendMessageA(bar, TB_ADDBITMAP, kImages, reinterpret_cast<LPARAM>(&add));
    }
    SetWindowLongA(bar, GWL_STYLE, GetWindowLongA(bar, GWL_STYLE) | TBSTYLE_FLAT);
    SendMessageA(bar, TB_AUTOSIZE, 0, 0);
    {
        // The bar is stored and the lock released before rmwResetTools looks the bar up from the
        // frame.
        GmLock<RtFrameData> r(reinterpret_cast<GmHandle>(GetWindowLongPtrA(frame, kRmwLongRecord)));
        if (r) r->toolBar = bar;
    }
    rmwResetTools(frame);
    return bar;
}

bool rmwToolBarShown(HWND frame)
{
    HWND bar = rmwGetToolBar(frame);
    // Tests the bar's own style bit, so a bar in a hidden or minimized frame still counts as
    // shown.
    return bar && (GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE) != 0;
}

void rmwResetTools(HWND frame)
{
    HWND bar = rmwGetToolBar(frame);
    if (!bar) return;
    for (int id : kRecordButtons) hide(bar, id, true);
    // Everything goes on first and the list goes off after it; in the other order the list would
    // have no effect.
    for (const RmwToolButton& b : kButtons)
        if (b.command) enable(bar, b.command, true);
    for (int id : kResetOff) enable(bar, id, false);
}

void rmwDisableTools(HWND frame)
{
    HWND bar = rmwGetToolBar(frame);
    for (const RmwToolButton& b : kButtons)
        if (b.command) enable(bar, b.command, false);
}

// Each handled mode starts from all buttons off and enables its own few; a mode not listed leaves
// the bar as it is.
void rmwSetToolMode(HWND frame, HWND view, int mode)
{
    HWND bar = rmwGetToolBar(frame);
    if (mode == kRwsModeSetup) {
        rmwDisableTools(frame);
        enableAll(bar, {191, 2100, 439}, true);
    } else if (mode == 1002 || mode == kRwsModeQuiet) {
        rmwDisableTools(frame);
        enableAll(bar, {1201, 191, 877, 2100, 439}, true);
        if (pagesOf(view) >= 2) enableAll(bar, {625, 617, 618}, true);
    }
}

LRESULT rmwEnableTool(int command, bool on)
{
    HWND bar = rmwGetMainToolBar();
    return bar ? SendMessageA(bar, TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(on ? TRUE : FALSE, 0))
               : 0;
}

// With 3 pages, index 0 turns 617 off and 618 on, and index 2 does the reverse. Under two pages
// nothing is touched, so the caller must have set both buttons already.
void rmwUpdatePageTools(HWND view, HWND bar)
{
    int pages = pagesOf(view);
    if (pages < 2) return;
    int current = wsGetCurPageIndex(view);
    enable(bar, 617, current > 0);
    enable(bar, 618, current < pages - 1);
}

int rmwUpdateSaveTool(HWND view, LPARAM)
{
    HWND bar = rmwGetToolBar(frameOfView(view));
    // Records are not bound to forms yet: nothing to update.
    enable(bar, 9094, false);
    return 1;
}

int rmwUpdateTools(HWND view, LPARAM)
{
    HWND bar = rmwGetToolBar(frameOfView(view));
    if (!bar || !view) return 0;
    const bool viewMode = wsGetMode(view) == kRwsModeView;
    // The record buttons are visible in view mode only; here they are hidden rather than greyed.
    for (int id : kRecordButtons) hide(bar, id, !viewMode);
    enableAll(bar, {9101, 1201, 191, 877, 2100, 439}, true);
    const bool manyPages = pagesOf(view) > 1;
    enableAll(bar, {625, 617, 618}, manyPages);
    if (viewMode) {
        for (int id : kRecordButtons) enable(bar, id, true);
        enableAll(bar, {9118, 9411, 9094, 143, 201, 202, 203, 9150, 9201, 460, 455, 735}, false);
        return 1;
    }
    enable(bar, 9118, true);
    rmwUpdateSaveTool(view, 0);
    const bool editing = wsGetMode(view) == kRwsModeTextEdit;
    enableAll(bar, {460, 455, 735}, editing);
    // Must follow the enabling of 617 and 618 by page count above, which would otherwise turn the
    // button for a missing neighbour page back on.
    rmwUpdatePageTools(view, bar);
    rwsHistUpdateTools(view);
    return 1;
}

void rmwToolTip(HWND, NMHDR* note)
{
    if (!note || note->code != TTN_NEEDTEXTA) return;
    // NMHDR is the first member of the larger structure, and the notification code checked above
    // is what makes this cast valid.
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(note);
    const char* text = rmwToolTipText(static_cast<int>(note->idFrom));
    if (!text) return;
    info->hinst = nullptr;
    strncpy(info->szText, text, sizeof info->szText - 1);
    // strncpy writes no terminator when the source fills the space, so the last byte is set
    // explicitly.
    info->szText[sizeof info->szText - 1] = 0;
    info->lpszText = info->szText;
}
