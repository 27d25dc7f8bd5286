// The status window: its parts, read-outs and the font combo boxes.
#include "designer/sbar.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "editing/edstatus.h"
#include "editor/txeditstate.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/mwrec.h"
#include "foundation/fnt.h"
#include "model/layer.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "richtext/txtext.h"
#include "tables/tbcur.h"
#include "tables/tbops.h"
#include "workspace/docframe.h"
#include "workspace/wshooks.h"
#include "workspace/wsview.h"

namespace {
// State of the one status window, shared by the window procedure, the combo handlers and the show
// functions below. The wnd member doubles as the test for whether a status window exists.
// fieldWidth is the only member that outlives the window; WM_DESTROY resets the rest.
struct SbarState {
    HWND wnd, face, size, name, mode, prompt, pos, sizeField;
    int fieldWidth;
    // The drag's start point, set by sbarBeginDrag and subtracted in sbarShowPos while dragging is
    // true.
    double originX, originY;   // display units
    bool dragging;
    // The prompt field shows the current cell's name (edit mode 21).
    bool cellShown;
    int focusedCombo;          // 0, 961 or 962
    // Set by CBN_EDITCHANGE and cleared once the text has been sent or a done command arrives.
    // Losing the focus sends the text only while its flag is set, so merely tabbing through a
    // combo applies nothing.
    bool faceTyped, sizeTyped;
};
SbarState g_sb = {};
// The STATIC class's own procedure, which sbarFieldProc forwards to. It is kept outside g_sb so
// that destroying the status window does not lose it.
WNDPROC g_staticProc = nullptr;

std::string fmt(const char* f, double a, double b)
{
    char buf[96];
    snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// Does nothing without a status window or when the part was not created, so callers need no checks
// of their own.
void setText(HWND w, const std::string& s)
{
    if (g_sb.wnd && w) SetWindowTextA(w, s.c_str());
}

// A click on the position or the size field asks the page view for its
// position dialog.
LRESULT CALLBACK sbarFieldProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
        if (HWND view = mwGetActiveWs()) PostMessageA(view, WM_COMMAND, kSbarCmdFieldClick, 0);
        // Button presses end here even when there is no active view; all other messages go on to
        // the STATIC procedure.
        return 0;
    }
    return CallWindowProcA(g_staticProc, w, msg, wp, lp);
}

HWND makeChild(HWND parent, const char* cls, DWORD style, const RECT& r, int id, HFONT font)
{
    HWND w = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
    // Lets a null font keep the control's default one.
    if (w && font) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return w;
}

// Reads at most max characters of the edit text. The count given to GetWindowTextA includes the
// terminator, hence max + 1: a max of 13 passes 14. Larger requests are capped at the buffer's 48
// bytes.
std::string comboTextOf(HWND combo, int max)
{
    char buf[LF_FACESIZE + 16] = "";
    const int n = max < static_cast<int>(sizeof buf) ? max + 1 : static_cast<int>(sizeof buf);
    GetWindowTextA(combo, buf, n);
    return buf;
}

// Takes the text from the list item, because during CBN_SELCHANGE the combo's edit part does not
// hold the new choice yet. With no item selected it falls back to the edit text; an empty item or
// one over 255 characters gives an empty string.
std::string selectedText(HWND combo)
{
    const LRESULT i = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (i < 0) return comboTextOf(combo, LF_FACESIZE);
    const LRESULT n = SendMessageA(combo, CB_GETLBTEXTLEN, i, 0);
    if (n <= 0 || n > 255) return std::string();
    // One extra byte, since CB_GETLBTEXT also writes the terminator; the resize below drops it
    // again.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
    s.resize(strlen(s.c_str()));
    return s;
}

// Passes the text as a pointer in lParam. It has to be sent, not posted: the string belongs to the
// caller and is only certain to live until SendMessageA returns.
void sendToFrame(int id, const std::string& text)
{
    HWND frame = GetParent(g_sb.wnd);
    if (frame) SendMessageA(frame, WM_COMMAND, id, reinterpret_cast<LPARAM>(text.c_str()));
}

void focusView()
{
    if (HWND view = mwGetActiveWs()) SetFocus(view);
}

void refillSizes(const std::string& face)
{
    if (g_sb.size) fntFillSizeCombo(g_sb.size, face.c_str(), 0);
}

// A pick from the list is sent at once and gives the focus back to the page view. Typed text waits
// until the combo loses the focus. Either way the size list is refilled for the new face.
void onFaceNotify(int code)
{
    switch (code) {
    case CBN_SELCHANGE: {
        const std::string s = selectedText(g_sb.face);
        if (!s.empty()) {
            sendToFrame(kSbarFaceCombo, s);
            refillSizes(s);
        }
        g_sb.faceTyped = false;
        focusView();
        return;
    }
    case CBN_SETFOCUS: g_sb.focusedCombo = kSbarFaceCombo; return;
    case CBN_KILLFOCUS: {
        if (!g_sb.faceTyped) return;
        // While a text object is being edited, the focus goes straight to the page view before the
        // face is sent.
        if (txGetEditObj()) {
            focusView();
            g_sb.focusedCombo = 0;
        }
        const std::string s = comboTextOf(g_sb.face, LF_FACESIZE - 1);
        // The flag is tested again because focusView above can run other handlers before it
        // returns. It is cleared before sending, so a nested focus change does not send the same
        // face twice.
        if (!s.empty() && g_sb.faceTyped) {
            g_sb.faceTyped = false;
            sendToFrame(kSbarFaceCombo, s);
        }
        refillSizes(s);
        return;
    }
    case CBN_EDITCHANGE: g_sb.faceTyped = true; return;
    default: return;
    }
}

void sendTypedSize()
{
    // The size typed is read up to 13 characters.
    const std::string s = comboTextOf(g_sb.size, 13);
    if (txGetEditObj()) focusView();
    // Cleared before the send, so that a focus change during the frame's handling does not send
    // the size again.
    g_sb.sizeTyped = false;
    sendToFrame(kSbarSizeCombo, s);
}

void onSizeNotify(int code)
{
    switch (code) {
    case CBN_SELCHANGE:
        sendToFrame(kSbarSizeCombo, selectedText(g_sb.size));
        focusView();
        g_sb.sizeTyped = false;
        return;
    case CBN_SETFOCUS: g_sb.focusedCombo = kSbarSizeCombo; return;
    case CBN_KILLFOCUS:
        if (g_sb.sizeTyped) sendTypedSize();
        return;
    case CBN_EDITCHANGE: g_sb.sizeTyped = true; return;
    default: return;
    }
}

// Handles the combos' notifications and the two done commands, which drop a pending edit so that
// the later focus loss sends nothing. Everything else, such as the name button, is posted on to
// the frame with its parameters unchanged.
LRESULT onBarCommand(HWND w, WPARAM wp, LPARAM lp)
{
    const int id = LOWORD(wp), code = HIWORD(wp);
    switch (id) {
    case kSbarFaceCombo: onFaceNotify(code); return 0;
    case kSbarSizeCombo: onSizeNotify(code); return 0;
    case kSbarCmdFaceDone: g_sb.faceTyped = false; return 0;
    case kSbarCmdSizeDone: g_sb.sizeTyped = false; return 0;
    case IDOK:
        // IDOK is taken here only if focusedCombo names the size combo; otherwise it goes on to
        // the frame.
        if (g_sb.focusedCombo == kSbarSizeCombo) {
            focusView();
            g_sb.sizeTyped = false;
            sendToFrame(kSbarSizeCombo, comboTextOf(g_sb.size, 13));
            return 0;
        }
        break;
    default: break;
    }
    if (HWND frame = GetParent(w)) PostMessageA(frame, WM_COMMAND, wp, lp);
    return 0;
}

bool isStatus(HWND w) { return w && w == g_sb.wnd; }
}  // namespace

// Two rows of height H / 2, with the name button spanning two columns. For w = 144, H = 50 and
// combos, x0 is 180: mode spans 180 to 324, prompt 324 to 468 and pos 468 to 612. The name button
// covers 180 to 468 from y 25 to 50, and the size field 468 to 612 from y 24 to 49.
SbarLayout sbarLayoutOf(int w, int H, bool combos)
{
    SbarLayout l = {};
    const int h = H / 2, x0 = combos ? kSbarComboRoom : 0;
    if (combos) {
        // The height of a drop-down combo includes its opened list, which is why 134 exceeds the
        // bar's row height.
        l.face = {3, 3, 3 + 120, 3 + 134};
        l.size = {126, 3, 126 + 50, 3 + 134};
    }
    l.mode = {x0, 0, x0 + w, h};
    l.prompt = {x0 + w, 0, x0 + 2 * w, h};
    l.pos = {x0 + 2 * w, 0, x0 + 3 * w, h};
    l.name = {x0, h, x0 + 2 * w, 2 * h};
    l.sizeField = {x0 + 2 * w, h - 1, x0 + 3 * w, 2 * h - 1};
    return l;
}

// The layer always comes first, then a suffix for some modes: layer 2 in mode 19 with insert on
// gives "[2] [Ins]", while mode 0 gives just "[2]".
std::string sbarModeText(int mode, int layer, bool insert)
{
    char buf[48];
    snprintf(buf, sizeof buf, "[%d]", layer);
    std::string s = buf;
    if (mode == 19 || mode == 20 || mode == 21 || mode == 25)
        s += insert ? " [Ins]" : " [Ovr]";
    else if (mode == 60)
        s += " HL-Fields";
    return s;
}

// The first number is padded on the right and the second on the left, so the text keeps its width
// below 1000: 1.5 and 2.25 give "(1.50  ,   2.25)".
std::string sbarPosText(double x, double y) { return fmt("(%-6.2lf, %6.2lf)", x, y); }
// Takes absolute values, so a drag to the left or upwards still reads as a positive size.
std::string sbarDragText(double dx, double dy) { return fmt("(%6.2lf x %6.2lf)", std::fabs(dx), std::fabs(dy)); }
std::string sbarPagePosText(double x, double y) { return fmt(" (%-6.3lf, %6.3lf)", x, y); }
std::string sbarSizeText(double w, double h) { return fmt(" %-6.3lf x %6.3lf", std::fabs(w), std::fabs(h)); }

std::string sbarRotationText(int angle)
{
    char buf[32];
    snprintf(buf, sizeof buf, "Rotate %d Deg.", angle);
    return buf;
}

// Whole sizes print without decimals, others with one decimal in six columns: 12 gives "12" and
// 10.5 gives "  10.5", with two leading blanks.
std::string sbarPointSizeText(double points)
{
    char buf[32];
    if (points == std::floor(points))
        snprintf(buf, sizeof buf, "%d", static_cast<int>(points));
    else
        snprintf(buf, sizeof buf, "%6.1f", points);
    return buf;
}

LRESULT CALLBACK sbarWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // Arrives inside CreateWindowExA, before sbarCreate has stored the handle in g_sb.wnd, so
    // isStatus cannot be asked here.
    case WM_CREATE:
        g_sb.focusedCombo = 0;
        g_sb.faceTyped = g_sb.sizeTyped = false;
        return 0;
    case WM_COMMAND:
        if (isStatus(w)) return onBarCommand(w, wp, lp);
        break;
    case WM_DESTROY:
        if (isStatus(w)) {
            // The field width is carried over so that the next sbarCreate uses it again. Windows
            // sends WM_DESTROY to the parent before its children go, so with wnd cleared, late
            // notifications from the combos no longer reach the handlers.
            const int width = g_sb.fieldWidth;
            g_sb = SbarState{};
            g_sb.fieldWidth = width;
        }
        return 0;
    default: break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// Must have succeeded before sbarCreate, which creates its window from the same class name.
ATOM sbarRegisterClass(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = sbarWndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "qz_msg";
    return RegisterClassA(&wc);
}

HWND sbarCreate(HWND frame, HFONT font, const RECT* r)
{
    HWND w = frame && r ? CreateWindowExA(WS_EX_STATICEDGE | WS_EX_CONTROLPARENT, "qz_msg", "",
                                          WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, r->left, r->top,
                                          r->right - r->left, r->bottom - r->top, frame,
                                          reinterpret_cast<HMENU>(1),
                                          reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)),
                                          nullptr)
                        : nullptr;
    if (!w) {
        msgError(frame, "Can not create message window");
        return nullptr;
    }
    // Stored before the children are made, since setText and isStatus depend on it.
    g_sb.wnd = w;
    // The default of 144 applies only when no positive width was set earlier, so sbarSetFieldWidth
    // has to come before this call to affect the layout.
    if (g_sb.fieldWidth <= 0) g_sb.fieldWidth = 18 * 8;
    RECT c;
    GetClientRect(w, &c);
    const bool combos = mwIsWideScreen(frame);
    const SbarLayout l = sbarLayoutOf(g_sb.fieldWidth, c.bottom - c.top, combos);
    // Without a wide screen both handles stay null, and sbarShowFont and refillSizes then do
    // nothing.
    if (combos) {
        g_sb.face = makeChild(w, "COMBOBOX", CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
                              l.face, kSbarFaceCombo, font);
        g_sb.size = makeChild(w, "COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, l.size,
                              kSbarSizeCombo, font);
        if (g_sb.face) {
            fntFillFaceCombo(g_sb.face, 0);
            // The size list depends on the face, so it is filled from whatever face the combo
            // shows after its own filling.
            char face[LF_FACESIZE] = "";
            GetWindowTextA(g_sb.face, face, sizeof face);
            refillSizes(face);
        }
    }
    g_sb.mode = makeChild(w, "STATIC", SS_LEFTNOWORDWRAP | SS_SUNKEN, l.mode, kSbarModeField, font);
    g_sb.prompt = makeChild(w, "STATIC", SS_LEFTNOWORDWRAP | SS_SUNKEN, l.prompt, kSbarPromptField, font);
    // SS_NOTIFY makes the field receive mouse clicks itself; without it a static control lets them
    // through to its parent, and sbarFieldProc would not see them.
    g_sb.pos = makeChild(w, "STATIC", SS_LEFTNOWORDWRAP | SS_SUNKEN | SS_NOTIFY, l.pos, kSbarPosField, font);
    g_sb.name = makeChild(w, "BUTTON", BS_PUSHBUTTON, l.name, kSbarNameBtn, font);
    g_sb.sizeField =
        makeChild(w, "STATIC", SS_LEFTNOWORDWRAP | SS_SUNKEN | SS_NOTIFY, l.sizeField, kSbarSizeField, font);
    for (HWND f : {g_sb.pos, g_sb.sizeField}) {
        if (!f) continue;
        WNDPROC old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(f, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sbarFieldProc)));
        // Both fields are of class STATIC and share one original procedure, so saving it once is
        // enough. Later windows find it already set.
        if (!g_staticProc) g_staticProc = old;
    }
    setText(g_sb.mode, sbarModeText(0, lyrGetCurrent(), false));
    sbarShowObjName("");
    return w;
}

HWND sbarGetWnd() { return g_sb.wnd; }
void sbarSetFieldWidth(int w) { g_sb.fieldWidth = w; }
int sbarGetFieldWidth() { return g_sb.fieldWidth; }
// Three fields plus the combo room, 3 * 144 + 180 = 612 for the default width. The room is counted
// whether or not the combos exist.
int sbarGetWidth() { return 3 * g_sb.fieldWidth + kSbarComboRoom; }

// Null disables both combos but leaves their texts. Otherwise each text is written only when it
// differs from what is shown, which also avoids refilling the size list while the face stays the
// same.
void sbarShowFont(const TxFormat* f)
{
    if (!g_sb.wnd || !g_sb.face || !g_sb.size) return;
    EnableWindow(g_sb.face, f != nullptr);
    EnableWindow(g_sb.size, f != nullptr);
    if (!f) return;
    char face[LF_FACESIZE] = "";
    GetWindowTextA(g_sb.face, face, sizeof face);
    if (strncmp(face, f->font.lfFaceName, LF_FACESIZE) != 0) {
        char want[LF_FACESIZE];
        memcpy(want, f->font.lfFaceName, LF_FACESIZE);
        // The copied face name may fill all its bytes, so the terminator is forced before it is
        // used as a string.
        want[LF_FACESIZE - 1] = 0;
        SetWindowTextA(g_sb.face, want);
        refillSizes(want);
    }
    const double points = unTwipsToPointsAbsD(f->font.lfHeight);
    const std::string size = sbarPointSizeText(points);
    char shown[32] = "";
    GetWindowTextA(g_sb.size, shown, sizeof shown);
    if (size != shown) SetWindowTextA(g_sb.size, size.c_str());
}

void sbarShowMode(int mode, int layer, bool insert) { setText(g_sb.mode, sbarModeText(mode, layer, insert)); }

// Converts the packed device point to page coordinates and then to display units. Between
// sbarBeginDrag and sbarEndDrag the field shows the distance from the drag's start instead of the
// position.
void sbarShowPos(LPARAM packed)
{
    if (!g_sb.wnd) return;
    PagePoint p;
    dcDevToPagePt(packed, &p);
    const double x = unFromPageX(p.x), y = unFromPageY(p.y);
    if (g_sb.dragging)
        setText(g_sb.pos, sbarDragText(x - g_sb.originX, y - g_sb.originY));
    else
        setText(g_sb.pos, sbarPosText(x, y));
}

// Takes page coordinates and keeps them in display units, the form in which sbarShowPos subtracts
// them.
void sbarBeginDrag(int32_t x, int32_t y)
{
    g_sb.originX = unFromPageX(x);
    g_sb.originY = unFromPageY(y);
    g_sb.dragging = true;
}

void sbarEndDrag() { g_sb.dragging = false; }

void sbarShowPagePos(int32_t x, int32_t y) { setText(g_sb.pos, sbarPagePosText(unFromPageX(x), unFromPageY(y))); }

void sbarShowSize(int32_t w, int32_t h)
{
    // Only -1 for both values means there is no size to show and empties the field.
    if (w == -1 && h == -1)
        setText(g_sb.sizeField, "");
    else
        setText(g_sb.sizeField, sbarSizeText(unFromPageX(w), unFromPageY(h)));
}

void sbarShowRotation(int angle) { setText(g_sb.pos, sbarRotationText(angle)); }
void sbarShowMessage(const char* text) { setText(g_sb.prompt, text ? text : ""); }

void sbarShowObjName(const char* name)
{
    // A null or empty name shows a placeholder, so the button is not left blank.
    setText(g_sb.name, name && name[0] ? name : "Object-Name...");
}

void sbarSetPosText(const char* text) { setText(g_sb.pos, text ? text : ""); }
void sbarClearPosField() { setText(g_sb.pos, ""); }

void sbarClearPos()
{
    if (g_sb.wnd) setText(g_sb.pos, "");
}

void sbarClearSize()
{
    if (g_sb.wnd) setText(g_sb.sizeField, "");
}

// Every edit mode names its prompt here; the prompts are not shown.
void sbarShowPrompt(int) {}

// Without an active view the mode counts as 0, but the current layer is still shown.
void sbarRefreshMode()
{
    HWND view = mwGetActiveWs();
    sbarShowMode(view ? wsGetMode(view) : 0, lyrGetCurrent(), txIsInsertMode());
}

void sbarShowCellName()
{
    if (!g_sb.wnd) return;
    int16_t column = 0, row = 0;
    char name[16] = "";
    // Without a current cell the name stays empty, so the prompt is cleared.
    if (tbGetCurCell(&column, &row)) tbCellName(name, column, row);
    setText(g_sb.prompt, name);
    // Tells sbarShowModeText that the prompt has to be cleared when table mode ends.
    g_sb.cellShown = true;
}

// The drawing modes' prompts are not shown: a cell name left from the table
// mode is taken away, any other text stays.
void sbarShowModeText()
{
    if (!g_sb.wnd || !g_sb.cellShown) return;
    setText(g_sb.prompt, "");
    // Reset so that the next call leaves the prompt alone, whatever text has been put there since.
    g_sb.cellShown = false;
}

// Rebuilds the read-outs from the active view and its selection. Only a selected text object whose
// format can be locked enables the font combos; in every other case the last line disables them.
void sbarRefresh()
{
    if (!g_sb.wnd) return;
    sbarRefreshMode();
    HWND view = mwGetActiveWs();
    if (view && wsGetMode(view) == 21) sbarShowCellName();
    else sbarShowModeText();
    GmHandle sel = view ? wsGetSelObj(view) : nullptr;
    char name[kObMaxNameLen] = "";
    if (sel) obGetName(sel, name);
    sbarShowObjName(name);
    if (sel && obGetType(sel) == kObtText) {
        TxFormat* f = txLockFormat(sel);
        if (f) {
            // The format is copied so that the object can be unlocked before sbarShowFont sends
            // messages to the combos; the locked pointer must not be used after gmUnlock.
            const TxFormat copy = *f;
            gmUnlock(sel);
            sbarShowFont(&copy);
            return;
        }
    }
    sbarShowFont(nullptr);
}

// Fills the table through which object editing reaches the read-outs. Entries not assigned here
// stay null.
void sbarInstallHooks()
{
    EdStatusHooks h = {};
    h.showPagePos = sbarShowPagePos;
    h.beginDrag = sbarBeginDrag;
    h.endDrag = sbarEndDrag;
    h.showRotation = sbarShowRotation;
    // A new selection also makes its layer the current one.
    h.showObjName = [](const char* name) {
        sbarShowObjName(name);
        sbarRefreshMode();
    };
    h.showPrompt = sbarShowPrompt;
    h.showFont = [](const LOGFONTA* font) {
        // Only the font member is filled in, which is enough because sbarShowFont reads nothing
        // else. The font pointer must not be null here, so this hook cannot be used to disable the
        // combos.
        TxFormat f = {};
        f.font = *font;
        sbarShowFont(&f);
    };
    edSetStatusHooks(&h);
}
