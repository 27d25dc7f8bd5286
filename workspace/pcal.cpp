// The popup calendar window: creation, size, painting, mouse, keys, its
// context menu and commands, and the settings it remembers.
#include "workspace/pcal.h"
#include <cstdio>
#include <cstring>
#include "formlogic/calobj.h"
#include "foundation/cfg.h"
#include "foundation/dt.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "workspace/clr.h"
#include "workspace/clrwnd.h"

namespace {
// Runs a popup calendar whose chosen dates are sent to its owner window. Each window keeps a small
// state block in its extra bytes, and that block holds the handle of an ordinary calendar object,
// which does the layout and drawing. Buttons, keys and the context menu all end as WM_COMMAND ids,
// which change the object or the state and repaint. Colours and date style start from the shared
// settings and return there when the window closes; the configuration calls turn those settings
// into text and back.
const char kClass[] = "qzcalendar";
const char kSetting[] = "Calendar_Win";
// The button ids share one number range with the menu commands below, as both arrive through
// WM_COMMAND.
enum { kPrevButton = 120, kNextButton = 121 };
enum {
    kCmdCurrentMonth = 99, kCmdSelectMonth = 100, kCmdHelp = 110, kCmdForeground = 201, kCmdBackground = 202,
    kCmdLine = 203, kCmdDateFormat = 300,
};
const PcalSettings kDefaults = {0, 0x0000FFFF, 0x00800000, 25};
PcalSettings g_settings = kDefaults;
// True while sendDate is talking to the owner; pcalIsSending lets other code ask for it during
// those messages.
bool g_sending = false;

#pragma pack(push, 1)
struct PcalState {
    int32_t size;          // 22
    int16_t dateStyle;
    GmHandle calendar;
    // Counted from 1, together with its own month and year, so a selection is remembered
    // independently of the month on show.
    int16_t selDay;        // 0: none
    int16_t selMonth;
    int16_t selYear;
    uint8_t reserved[6];
};
#pragma pack(pop)
// 4 + 2 + 4 + 6 + 6 = 22 holds with a four-byte handle, which is also what fits in the four extra
// bytes the window class reserves.
static_assert(sizeof(PcalState) == 22, "popup state block is 22 bytes");

// Client extent in page units for text of the point size: 14 and 11 times
// the size (2800 x 2200 for 10 points).
void calPopupExtent(int points, int32_t* cx, int32_t* cy)
{
    *cx = points * 14 * 20;
    *cy = points * 11 * 20;
}

GmHandle pcalState(HWND w) { return w ? reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, 0)) : nullptr; }

// The page mapping at 100 % on a context for the guard's lifetime.
class PageAt100 {
public:
    // The mapping is saved here and restored by the destructor, so the guard must end before its
    // context is released. Copying is ruled out because a copy would restore twice.
    explicit PageAt100(HDC dc)
    {
        dcPushMapping();
        dcResetZoomOnDC(dc);
    }
    ~PageAt100() { dcPopMapping(); }
    PageAt100(const PageAt100&) = delete;
    PageAt100& operator=(const PageAt100&) = delete;
};

// The month is shown in the window's caption, so this has to follow each change of year or month.
void retitle(HWND w, GmHandle cal)
{
    GmLock<ObjRec> r(cal);
    CalData* d = calDataOf(r.get());
    char title[64];
    calTitleText(d, title);
    SetWindowTextA(w, title);
}

GmHandle makeCalendar(HWND w)
{
    RECT c;
    GetClientRect(w, &c);
    // Just the object header is made here; calCreate completes it, and the calendar data is looked
    // up afterwards.
    GmHandle h = gmNewCounted(kObHeaderSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->type = kObtCalendar;
        r->layer = 1;
        r->lineStyle = 0;
        r->lineWidth = 1;
        r->lineColor = static_cast<int32_t>(g_settings.line);
        // The calendar's foreground is kept in the object's fill colour and its background in the
        // back colour; pickColour and onClose use the same pairing.
        r->fillColor = static_cast<int32_t>(g_settings.foreground);
        r->backColor = static_cast<int32_t>(g_settings.background);
        // The background colour shows: the calendar is filled.
        r->fillKind = kFillSolid;
        r->xScale = r->yScale = kObScaleOne;
    }
    LOGFONTA lf;
    fntMakeLogFontPlain(&lf, "Arial", 10);
    const PageRect rect = {0, 0, unScreenToPageX(c.right), unScreenToPageY(c.bottom)};
    if (!calCreate(h, &rect, &lf)) {
        gmFree(h);
        return nullptr;
    }
    GmLock<ObjRec> r(h);
    CalData* d = calDataOf(r.get());
    if (d) {
        d->todayStyle = kCalTodayBold | kCalTodayUnderline;
        // The calendar's own title is switched off, because the window's caption carries it. The
        // layout is computed again since the options have changed.
        d->options = static_cast<uint16_t>((d->options | kCalOptToday | kCalOptNoOutline) & ~kCalOptTitle);
        calLayout(r.get());
    }
    return h;
}

void onPcalCreate(HWND w)
{
    GmHandle s = gmNewCounted(sizeof(PcalState));
    if (!s) return;
    GmHandle cal = makeCalendar(w);
    {
        GmLock<PcalState> p(s);
        p->size = sizeof(PcalState);
        p->dateStyle = g_settings.dateStyle;
        p->calendar = cal;
    }
    // The state is stored even if the calendar could not be made; the commands and clicks then
    // find no calendar and do nothing.
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(s));
    if (cal) retitle(w, cal);
}

GmHandle calendarOf(HWND w)
{
    GmLock<PcalState> p(pcalState(w));
    return p ? p->calendar : nullptr;
}

void onSize(HWND w, int cx, int cy)
{
    GmHandle cal = calendarOf(w);
    if (cal) {
        const PageRect rect = {0, 0, unScreenToPageX(cx), unScreenToPageY(cy)};
        calSetRect(cal, &rect);
    }
    // The buttons take the last two of seven columns in the bottom seventh of the window. A client
    // area of 280 x 210 puts them at x 200 and 240, y 180, each 40 x 30.
    MoveWindow(GetDlgItem(w, kPrevButton), cx - 2 * cx / 7, cy - cy / 7, cx / 7, cy / 7, TRUE);
    MoveWindow(GetDlgItem(w, kNextButton), cx - cx / 7, cy - cy / 7, cx / 7, cy / 7, TRUE);
}

void onPcalPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    GmHandle s = pcalState(w);
    if (dc && s) {
        PageAt100 map(dc);
        PcalState st;
        {
            GmLock<PcalState> p(s);
            // A copy is taken so that the state is not locked while the calendar draws.
            st = *p.get();
        }
        GmLock<ObjRec> r(st.calendar);
        CalData* d = calDataOf(r.get());
        if (d) {
            calDraw(dc, r.get());
            int16_t year = d->year, month = d->month;
            // Resolved on local copies, so that drawing leaves the calendar's stored year and
            // month as they are.
            calResolveMonth(&year, &month);
            // The selection is marked only in its own month. Select 15 March, turn to April and no
            // cell is inverted; turn back and the 15th is marked again.
            if (st.selDay > 0 && st.selMonth == month && st.selYear == year) {
                PageRect grid, cell;
                calGridRect(r.get(), &grid);
                // Cells are counted from 0 and days from 1, hence the subtraction; the weekday of
                // the 1st shifts the day to its column.
                calCellRect(&grid, calFirstWeekday(year, month), st.selDay - 1, &cell);
                const RECT rc = {cell.left, cell.top, cell.right, cell.bottom};
                // The cell is in page units, which fits because the page mapping is still on the
                // context.
                InvertRect(dc, &rc);
            }
        }
    }
    EndPaint(w, &ps);
}

// The client point in page units at 100 %.
PagePoint pagePoint(HWND w, LPARAM lp)
{
    PagePoint p = {0, 0};
    HDC dc = GetDC(w);
    if (!dc) return p;
    {
        PageAt100 map(dc);
        // The signed casts keep coordinates left of or above the client area negative.
        POINT q = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        DPtoLP(dc, &q, 1);
        p.x = q.x;
        p.y = q.y;
    }
    ReleaseDC(w, dc);
    return p;
}

// The owner gets the date twice, first as a value block and then as formatted text. SendMessageA
// returns after the owner has handled it, so both are valid only during the call and the owner
// must copy what it wants to keep. Nothing after the messages uses the window, which the owner may
// have closed by then.
void sendDate(HWND w, int16_t day, int16_t month, int16_t year, int16_t style)
{
    HWND owner = GetWindow(w, GW_OWNER);
    g_sending = true;
    GmHandle block = calDateBlock(day, month, year);
    if (block) {
        SendMessageA(owner, WM_COMMAND, kPcalCmdDateBlock, reinterpret_cast<LPARAM>(block));
        gmFree(block);
    }
    char text[kDtTextMax];
    dtFormatDate(text, style, year, month, day);
    SendMessageA(owner, WM_COMMAND, kPcalCmdDateText, reinterpret_cast<LPARAM>(text));
    g_sending = false;
}

// A click (1) or double click (2) at the point: the day under it is
// selected; a double click then sends it.
void pickDay(HWND w, LPARAM lp, int clicks)
{
    GmHandle s = pcalState(w), cal = calendarOf(w);
    // A click count of 0 selects nothing.
    if (!s || !cal || clicks == 0) return;
    int16_t year, month, day;
    if (!calHitDay(cal, pagePoint(w, lp), &year, &month, &day)) return;
    // The style is copied out with the lock held and used after it is released, so no lock spans
    // the messages to the owner.
    int16_t style;
    {
        GmLock<PcalState> p(s);
        p->selDay = day;
        p->selMonth = month;
        p->selYear = year;
        style = p->dateStyle;
    }
    InvalidateRect(w, nullptr, TRUE);
    // Painted at once, so that the selection is visible before the owner starts handling the date.
    UpdateWindow(w);
    if (clicks == 2) sendDate(w, day, month, year, style);
}

void onLButtonDown(HWND w, LPARAM lp) { pickDay(w, lp, wndTrackLeftClick(w, lp)); }

void onRButtonDown(HWND w, LPARAM lp)
{
    HMENU m = CreatePopupMenu();
    if (!m) return;
    AppendMenuA(m, MF_STRING, kCmdCurrentMonth, "Current Month");
    AppendMenuA(m, MF_STRING, kCmdSelectMonth, "Select Month");
    AppendMenuA(m, MF_STRING, kCmdForeground, "Foreground Color");
    AppendMenuA(m, MF_STRING, kCmdBackground, "Background Color");
    AppendMenuA(m, MF_STRING, kCmdLine, "Line Color");
    AppendMenuA(m, MF_STRING, kCmdDateFormat, "Output Date Format");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING, kCmdHelp, "Help");
    POINT p = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    ClientToScreen(w, &p);
    const int chosen = clrRunMenu(m, w, p);
    DestroyMenu(m);
    // The window may have been closed while the menu was up, so it is checked before the choice is
    // sent on.
    if (chosen > 0 && IsWindow(w)) SendMessageA(w, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

void onKeyDown(HWND w, WPARAM key)
{
    switch (key) {
    case VK_ESCAPE: DestroyWindow(w); break;
    // Page Up and Page Down post the ids of the two buttons, so they follow the same path as a
    // click.
    case VK_PRIOR: PostMessageA(w, WM_COMMAND, kPrevButton, 0); break;
    case VK_NEXT: PostMessageA(w, WM_COMMAND, kNextButton, 0); break;
    }
}

void clearSelection(HWND w)
{
    GmLock<PcalState> p(pcalState(w));
    // Clearing the day is enough: painting looks at the month and year only when the day is above
    // 0.
    if (p) p->selDay = 0;
}

void repaintNow(HWND w)
{
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
}

void currentMonth(HWND w, GmHandle cal)
{
    {
        GmLock<ObjRec> r(cal);
        CalData* d = calDataOf(r.get());
        if (!d) return;
        dtGetToday(&d->year, &d->month, nullptr);
    }
    clearSelection(w);
    retitle(w, cal);
    repaintNow(w);
}

// The dialog works on a copy, so the object is not locked while the user decides, and cancelling
// changes nothing.
void selectMonth(HWND w, GmHandle cal)
{
    CalData copy;
    {
        GmLock<ObjRec> r(cal);
        CalData* d = calDataOf(r.get());
        if (!d) return;
        copy = *d;
    }
    // If the window was closed during the dialog, its calendar has been freed with it, so cal must
    // not be touched.
    if (!calMonthDlg(w, &copy) || !IsWindow(w)) return;
    {
        GmLock<ObjRec> r(cal);
        CalData* d = calDataOf(r.get());
        if (!d) return;
        // Just the year and month are taken back from the copy. The selected day is kept, unlike
        // in currentMonth.
        d->year = copy.year;
        d->month = copy.month;
    }
    retitle(w, cal);
    repaintNow(w);
}

void turn(HWND w, GmHandle cal, bool next)
{
    if (next)
        calNextMonth(cal);
    else
        calPrevMonth(cal);
    retitle(w, cal);
    repaintNow(w);
}

// Reads the present colour, asks for another and writes it to the same field. The lock is released
// while the dialog runs and the object locked anew afterwards.
void pickColour(HWND w, GmHandle cal, int command)
{
    const char* title = command == kCmdForeground ? "Select Foreground Color"
                        : command == kCmdBackground ? "Select Background Color" : "Select Line Color";
    COLORREF c;
    {
        GmLock<ObjRec> r(cal);
        if (!r) return;
        c = static_cast<COLORREF>(command == kCmdForeground ? r->fillColor
                                  : command == kCmdBackground ? r->backColor : r->lineColor);
    }
    // As in selectMonth, a window closed meanwhile means that cal is no longer valid.
    if (!clrPickColor(w, title, &c) || !IsWindow(w)) return;
    {
        GmLock<ObjRec> r(cal);
        if (!r) return;
        int32_t& slot = command == kCmdForeground ? r->fillColor
                        : command == kCmdBackground ? r->backColor : r->lineColor;
        // The colour belongs to this window's calendar until onClose copies it to the shared
        // settings.
        slot = static_cast<int32_t>(c);
    }
    repaintNow(w);
}

void dateFormat(HWND w)
{
    int16_t style;
    {
        GmLock<PcalState> p(pcalState(w));
        if (!p) return;
        style = p->dateStyle;
    }
    if (!dtChooseDateFormat(w, &style) || !IsWindow(w)) return;
    // The state is looked up again after the dialog instead of being held locked through it. The
    // new style applies from the next date sent.
    GmLock<PcalState> p(pcalState(w));
    if (p) p->dateStyle = style;
}

void onPcalCommand(HWND w, int id)
{
    GmHandle cal = calendarOf(w);
    // Without a calendar no command runs, help included.
    if (!cal) return;
    switch (id) {
    case kCmdCurrentMonth: currentMonth(w, cal); break;
    case kCmdSelectMonth: selectMonth(w, cal); break;
    case kCmdHelp: hlpShowKeyword(w, "Calendar, Popup"); break;
    case kPrevButton: turn(w, cal, false); break;
    case kNextButton: turn(w, cal, true); break;
    case kCmdForeground: case kCmdBackground: case kCmdLine: pickColour(w, cal, id); break;
    case kCmdDateFormat: dateFormat(w); break;
    default: break;   // 102, 103 and 109 among them
    }
}

// The window's colours and date style become the remembered ones; the
// calendar and the state block go.
void onClose(HWND w)
{
    // Called for WM_CLOSE and again for WM_DESTROY. The first call clears the stored handle, so
    // the second returns here; Escape destroys the window directly and arrives with WM_DESTROY
    // alone.
    GmHandle s = pcalState(w);
    if (!s) return;
    {
        GmLock<PcalState> p(s);
        if (p) {
            GmLock<ObjRec> r(p->calendar);
            if (r) {
                // The settings are read from the object before it is freed. They are kept in
                // memory; pcalStoreToConfig is what writes them out.
                g_settings.foreground = static_cast<COLORREF>(r->fillColor);
                g_settings.background = static_cast<COLORREF>(r->backColor);
                g_settings.line = static_cast<COLORREF>(r->lineColor);
            }
            g_settings.dateStyle = p->dateStyle;
        }
    }
    {
        GmLock<PcalState> p(s);
        if (p && p->calendar) gmFree(p->calendar);
    }
    // Freed last, after its lock has ended, because the calendar's handle is read from it.
    gmFree(s);
    SetWindowLongPtrA(w, 0, 0);
}

LRESULT CALLBACK pcalWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: onPcalCreate(w); return 0;
    case WM_SIZE: onSize(w, LOWORD(lp), HIWORD(lp)); return 0;
    case WM_PAINT: onPcalPaint(w); return 0;
    case WM_LBUTTONDOWN: onLButtonDown(w, lp); return 0;
    case WM_LBUTTONDBLCLK: pickDay(w, lp, 2); return 0;
    case WM_RBUTTONDOWN: onRButtonDown(w, lp); return 0;
    case WM_KEYDOWN: onKeyDown(w, wp); return 0;
    case WM_COMMAND: onPcalCommand(w, LOWORD(wp)); return 0;
    // Both go on to the default handling, which for WM_CLOSE destroys the window.
    case WM_CLOSE: case WM_DESTROY: onClose(w); break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// A plain RGB colour leaves the top byte 0, so 0x00FFFFFF is the largest value accepted.
bool validColour(long v) { return v >= 0 && v <= 0x00FFFFFF; }
}  // namespace

ATOM pcalRegister(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    // Double clicks have to be asked for, and the redraw flags repaint the whole window on a
    // resize because the calendar is laid out to its size.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = pcalWndProc;
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClass;
    return RegisterClassA(&wc);
}

HWND pcalOpen(HWND owner, int x, int y)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA existing;
    if (!GetClassInfoA(inst, kClass, &existing) && !pcalRegister(inst)) return nullptr;
    int32_t pageX, pageY;
    calPopupExtent(10, &pageX, &pageY);
    const DWORD style = WS_POPUP | WS_DLGFRAME | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU;
    RECT r = {0, 0, unPageToScreenX(pageX), unPageToScreenY(pageY)};
    // The extent is meant for the client area, so the frame is added around it.
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_CLIENTEDGE);
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    // The pair -1, -1 asks for the middle of the work area: with 1920 pixels from 0 and a window
    // 300 wide, x becomes 810. One coordinate of -1 alone is taken as a position.
    if (x == -1 && y == -1) {
        RECT work;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        x = work.left + (work.right - work.left - cx) / 2;
        y = work.top + (work.bottom - work.top - cy) / 2;
    }
    HWND w = CreateWindowExA(WS_EX_CLIENTEDGE, kClass, "", style, x, y, cx, cy, owner, nullptr, inst, nullptr);
    if (!w) return nullptr;
    CreateWindowExA(0, "BUTTON", "<", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0, w,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPrevButton)), inst, nullptr);
    CreateWindowExA(0, "BUTTON", ">", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0, w,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNextButton)), inst, nullptr);
    RECT c;
    GetClientRect(w, &c);
    // The buttons did not exist yet when the window got its first WM_SIZE, and they are created
    // with no size, so the layout is run once more here.
    onSize(w, c.right, c.bottom);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}

bool pcalLoadSettings(const char* text)
{
    long fore = 0, back = 0, line = 0;
    int style = 0;
    char rest = 0;
    // The trailing %c catches leftovers: "255 0 0 25" converts four values and passes, "255 0 0 25
    // x" converts five and "255 0 0" three, and both are refused. A refusal resets all settings,
    // so no partly read set is kept.
    if (!text || sscanf(text, "%ld %ld %ld %d %c", &fore, &back, &line, &style, &rest) != 4 || !validColour(fore) ||
        !validColour(back) || !validColour(line) || style < 0 || style > 0x7FFF) {
        g_settings = kDefaults;
        return false;
    }
    g_settings.foreground = static_cast<COLORREF>(fore);
    g_settings.background = static_cast<COLORREF>(back);
    g_settings.line = static_cast<COLORREF>(line);
    g_settings.dateStyle = static_cast<int16_t>(style);
    return true;
}

void pcalSaveSettings(char* buffer)
{
    if (!buffer) return;
    // The buffer must have 64 bytes. The order matches the one pcalLoadSettings reads.
    snprintf(buffer, 64, "%ld %ld %ld %d", static_cast<long>(g_settings.foreground),
             static_cast<long>(g_settings.background), static_cast<long>(g_settings.line), g_settings.dateStyle);
}

void pcalGetSettings(PcalSettings* out)
{
    if (out) *out = g_settings;
}

void pcalResetSettings() { g_settings = kDefaults; }

void pcalLoadFromConfig()
{
    char text[kCfgMaxText];
    // Without a stored text the present settings stay; a text that does not parse puts the
    // defaults in place.
    if (cfgGetStr(kSetting, text) > 0) pcalLoadSettings(text);
}

void pcalStoreToConfig()
{
    char text[64];
    pcalSaveSettings(text);
    cfgSetStr(kSetting, text);
}

// The caller owns the new block and frees it, as sendDate does after its message.
GmHandle calDateBlock(int16_t day, int16_t month, int16_t year)
{
    GmHandle h = gmReAlloc(nullptr, sizeof(DateValueBlock));
    if (!h) return nullptr;
    GmLock<DateValueBlock> b(h);
    b->length = sizeof(DateValueBlock);
    b->type = kDtValueType;
    b->day = day;
    b->month = month;
    b->year = year;
    return h;
}

bool pcalIsSending() { return g_sending; }

// The handle stays the window's own and ends with it, so callers must not free it.
GmHandle pcalCalendarOf(HWND w) { return calendarOf(w); }
