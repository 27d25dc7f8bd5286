// The chart property sheet: its pages by kind, the working copies it opens
// with, the notifications of its pages, and the record stored on OK.
#include "graphics/grfsheet.h"
#include <commctrl.h>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "graphics/grfdraw.h"
#include "graphics/grfitem.h"
#include "graphics/grfset.h"
#include "graphics/grfsheetpages.h"
#include "graphics/grfsheetrange.h"

namespace {
// State of the open sheet, a local of grfPropSheet. It is set only while PropertySheetA runs, and
// a non-null value makes a second grfPropSheet call answer 0.
GrfSheetState* g_state = nullptr;

// The order fixes the meaning of GrfSheetState::titles: openState and storeTitles use the same
// index for both arrays.
const uint32_t kTitleTags[4] = {kGrfTagLeft, kGrfTagBottom, kGrfTagTop, kGrfTagRight};

// One page: the dialog template name, the tab title, the help keyword and the kind that selects
// its handlers. A pointer to the entry travels as the page's lParam, so entries must outlive the
// sheet; they are static here.
struct PageDef {
    const char* name;
    const char* title;
    const char* help;
    GrfPageKind kind;
};

// count says how many of the four slots are in use. The pie chart fills three, and its last slot
// is zeroed and must not be read.
struct SheetDef {
    int16_t type;
    const char* caption;
    PageDef pages[4];
    int count;
};

const SheetDef kSheets[4] = {
    {kGrfPie, "Pie Chart Properties",
     {{"pichpropdata", "Data", "Pie Chart Data", kGrfPageData},
      {"pichpropattr", "Parameters", "Pie Chart Parameters", kGrfPageParams},
      {"xypproplabels", "Labels", "Pie Chart Labels", kGrfPageLabels}},
     3},
    {kGrfBar, "Bar Chart Properties",
     {{"bachpropdata", "Data", "Bar Chart Data", kGrfPageData},
      {"bachpropattr", "Parameters", "Bar Chart Parameters", kGrfPageParams},
      {"xypproplabels", "Labels", "Bar Chart Labels", kGrfPageLabels},
      {"xyppropext", "Extended Properties", "Graph Extended Properties", kGrfPageExt}},
     4},
    {kGrfTS, "TS Plot Properties",
     {{"tsppropdata", "Data", "Time Series Plot Data", kGrfPageData},
      {"tsppropattr", "Parameters", "Time Series Plot Parameters", kGrfPageParams},
      {"xypproplabels", "Labels", "Time Series Plot Labels", kGrfPageLabels},
      {"xyppropext", "Extended Properties", "Graph Extended Properties", kGrfPageExt}},
     4},
    {kGrfXY, "XY Plot Properties",
     {{"xyppropdata", "Data", "XY Plot Data", kGrfPageData},
      {"xyppropattr", "Parameters", "XY Plot Parameters", kGrfPageParams},
      {"xypproplabels", "Labels", "XY Plot Labels", kGrfPageLabels},
      {"xyppropext", "Extended Properties", "Graph Extended Properties", kGrfPageExt}},
     4},
};

const SheetDef* sheetOf(int16_t type)
{
    for (const SheetDef& d : kSheets)
        if (d.type == type) return &d;
    return nullptr;
}

// For a notification, the TRUE returned by a dialog procedure only says that it was handled. The
// answer the property sheet acts on is read from DWLP_MSGRESULT.
void setResult(HWND page, LONG_PTR value) { SetWindowLongPtrA(page, DWLP_MSGRESULT, value); }

// Null until WM_INITDIALOG has stored the entry. Windows sends some messages earlier, so callers
// test the result.
const PageDef* pageOf(HWND page) { return reinterpret_cast<const PageDef*>(GetWindowLongPtrA(page, DWLP_USER)); }

// Leaving a page (another page chosen, or OK before the pages apply).
bool leavePage(HWND page, GrfSheetState* s, GrfPageKind kind)
{
    // The last argument tells a change of page from the final OK. With false, an empty data text
    // passes without a question.
    if (kind == kGrfPageData) return grfDataLeave(page, s, false);
    return true;
}

// A false answer keeps the sheet open. What the pages accept goes into the working state; the
// caller's record is written only after the sheet has closed.
bool applyPage(HWND page, GrfSheetState* s, GrfPageKind kind)
{
    switch (kind) {
    case kGrfPageData: return grfDataLeave(page, s, true);
    case kGrfPageParams: return grfParamsApply(page, s);
    case kGrfPageLabels: grfLabelsApply(page, s); return true;
    case kGrfPageExt: return grfExtApply(page, s);
    }
    return true;
}

INT_PTR onNotify(HWND page, const NMHDR* nm)
{
    const PageDef* def = pageOf(page);
    GrfSheetState* s = g_state;
    if (!def || !s) return FALSE;
    switch (nm->code) {
    case PSN_HELP: hlpShowKeyword(page, def->help); return TRUE;
    // The result is inverted: TRUE in PSN_KILLACTIVE means that the page must not be left. On OK
    // the active page receives this first and PSN_APPLY afterwards, so a Data page that is active
    // then goes through grfDataLeave twice.
    case PSN_KILLACTIVE: setResult(page, leavePage(page, s, def->kind) ? FALSE : TRUE); return TRUE;
    case PSN_APPLY:
        // PSN_APPLY reaches only pages that have been created. For a page the user never opened,
        // the values loaded by openState stay in force.
        setResult(page, applyPage(page, s, def->kind) ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
        return TRUE;
    default: return FALSE;
    }
}

void initPage(HWND page, GrfSheetState* s, GrfPageKind kind)
{
    switch (kind) {
    case kGrfPageData: grfDataInit(page, s); break;
    case kGrfPageParams: grfParamsInit(page, s); break;
    case kGrfPageLabels: grfLabelsInit(page, s); break;
    case kGrfPageExt: grfExtInit(page, s); break;
    }
}

void pageCommand(HWND page, GrfSheetState* s, GrfPageKind kind, int id, int code)
{
    switch (kind) {
    case kGrfPageData: grfDataCommand(page, s, id, code); break;
    case kGrfPageParams: grfParamsCommand(page, s, id, code); break;
    case kGrfPageLabels: grfLabelsCommand(page, s, id, code); break;
    case kGrfPageExt: break;
    }
}

INT_PTR CALLBACK pageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // For a property page, lParam of WM_INITDIALOG points to the page's PROPSHEETPAGEA, and
        // the PageDef pointer is the lParam inside that structure.
        const PageDef* def = reinterpret_cast<const PageDef*>(reinterpret_cast<const PROPSHEETPAGEA*>(lp)->lParam);
        // Stored before initPage, because filling the controls can already send WM_COMMAND to this
        // procedure, which looks the entry up.
        SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(def));
        if (!g_state || !def) return TRUE;
        dlgPropSheetFirstInit(page, &g_state->first, g_state->font);
        initPage(page, g_state, def->kind);
        return TRUE;
    }
    case WM_COMMAND:
        if (const PageDef* def = pageOf(page))
            if (g_state) pageCommand(page, g_state, def->kind, LOWORD(wp), HIWORD(wp));
        return TRUE;
    case WM_VSCROLL:
        // The limits 1 and 64 match the spin range set in grfDataInit; change both together.
        if (pageOf(page) && pageOf(page)->kind == kGrfPageData)
            dlgSpinInt(page, kGrfIdSymbolSize, LOWORD(wp), 1, 1, 64);
        return TRUE;
    case WM_NOTIFY: return onNotify(page, reinterpret_cast<const NMHDR*>(lp));
    case WM_DESTROY:
        // The state outlives the page window, so the handle is dropped with the window and no
        // later code can send to a destroyed page.
        if (g_state && g_state->params == page) g_state->params = nullptr;
        return FALSE;
    default: return FALSE;
    }
}

// The working copies: the record, the titles, the data text and (plots)
// the style of item 0. False for a damaged record or no memory.
bool openState(GmHandle obj, GrfSheetState* s)
{
    // On failure the copy stays in s->work, and grfPropSheet frees it.
    s->work = gmDup(obj);
    if (!s->work) return false;
    GmLock<ObjRec> r(s->work);
    if (!r || !grfCheckRec(r.get())) return false;
    s->type = r->type;
    s->width = r->width;
    s->height = r->height;
    for (int i = 0; i < 4; ++i)
        if (const char* t = grfTagText(r.get(), kTitleTags[i])) s->titles[i] = t;
    // Defaults come first so that a plot without any series still has a style for its pages and
    // for an item created on OK.
    grfInitSeriesStyle(&s->style);
    if (s->type == kGrfPie || s->type == kGrfBar) {
        if (const char* t = grfTagText(r.get(), kGrfTagData)) s->text = t;
        return true;
    }
    if (const unsigned char* item = grfSeriesItem(r.get(), 0)) {
        ChartSeries head;
        memcpy(&head, item, sizeof head);
        s->style = head.style;
        if (const char* t = grfItemText(item)) s->text = t;
        // An item holding numbers has no text to edit, so its sheet gets no Data page and
        // storeData leaves its series alone.
        s->hasDataPage = head.code == kGrfItemXYText || head.code == kGrfItemTSText;
        if (head.code == kGrfItemTSValues) s->values = head.n;
    }
    return true;
}

// Item 155 of an empty text: the head and the NUL, count 0.
GmHandle emptyTSItem(const ChartSeriesStyle* style)
{
    ChartSeries head = {};
    // The extra byte is the NUL. itemFitsPlot demands a length above the head and a NUL inside it,
    // so a bare head would be refused.
    head.length = kGrfSeriesHead + 1;
    head.code = kGrfItemTSText;
    head.n = 0;
    head.style = *style;
    unsigned char bytes[kGrfSeriesHead + 1] = {};
    memcpy(bytes, &head, sizeof head);
    return gmFromBytes(bytes, sizeof bytes);
}

bool storeData(GrfSheetState* s)
{
    const char* text = s->text.c_str();
    if (s->type == kGrfPie || s->type == kGrfBar) {
        const bool pie = s->type == kGrfPie;
        // Answers 0 both for an emptied chart and for a failure. With an empty text, success shows
        // in a record without items and without a data tag. If a chart had five slices and memory
        // ran out, the slices are still there and the test below reports failure.
        const int built = pie ? grfPieSetData(s->work, text) : grfBarSetData(s->work, text);
        if (!built) {
            // An empty text builds nothing; anything else was a failure.
            GmLock<ObjRec> r(s->work);
            if (!s->text.empty() || grfSeriesCount(r.get()) != 0 || grfTagText(r.get(), kGrfTagData)) return false;
        }
        if (pie) grfPieValidate(s->work);
        else grfBarValidate(s->work);
        return true;
    }
    if (!s->hasDataPage) return true;   // values held as numbers stay as they are
    GmHandle item = s->type == kGrfXY ? grfNewXYText(text, &s->style)
                                      : (s->text.empty() ? emptyTSItem(&s->style) : grfNewTSText(text, &s->style));
    if (!item) return false;
    // Item 0 is replaced, or appended when the plot has no series; further series stay. The bytes
    // are copied into the list, so the item is freed whether or not this succeeds.
    GmHandle put = grfPlotPutSeries(s->work, item, 0);
    gmFree(item);
    if (!put) return false;
    if (s->type == kGrfXY) grfXYDataRange(s->work);
    else grfTSDataRange(s->work);
    return true;
}

bool storeTitles(GrfSheetState* s)
{
    for (int i = 0; i < 4; ++i) {
        std::string now;
        {
            // The text is copied and the lock released before grfSetText, which may resize the
            // record.
            GmLock<ObjRec> r(s->work);
            if (const char* t = grfTagText(r.get(), kTitleTags[i])) now = t;
        }
        // A missing title reads as an empty string, so a title left blank causes no change. An
        // existing title that was cleared differs and is removed by grfSetText.
        if (now == s->titles[i]) continue;
        if (!grfSetText(s->work, kTitleTags[i], s->titles[i].c_str(), -1)) return false;
    }
    return true;
}

// The working copy into the record, its header (links, place, colours)
// kept: the record is unchanged when it cannot take the new size.
bool copyBack(GmHandle obj, GmHandle work)
{
    ObjRec head;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        // gmCopy overwrites the whole record, so the old header has to be saved before it.
        memcpy(&head, r.get(), sizeof head);
    }
    GmHandle to = gmCopy(obj, work);
    if (!to) return false;
    GmLock<ObjRec> r(to);
    // The length must come from the new contents. If the record grew from 900 to 1000 bytes, the
    // saved header still says 900 and would contradict the record's size.
    head.length = r->length;
    memcpy(r.get(), &head, sizeof head);
    return true;
}
}  // namespace

GrfSheetState* grfSheetState() { return g_state; }

// Keeps the working record locked for the lifetime of the object; pointers from plot, bar and pie
// are valid only that long. rec_ is initialised from h_, so h_ must stay declared before rec_ in
// the class.
GrfWorkLock::GrfWorkLock(GrfSheetState* s)
    : h_(s ? s->work : nullptr), rec_(static_cast<ObjRec*>(gmLock(h_)))
{
}
GrfWorkLock::~GrfWorkLock() { gmUnlock(h_); }
PlotChartData* GrfWorkLock::plot() const { return grfPlotData(rec_); }
BarChartData* GrfWorkLock::bar() const { return grfBarData(rec_); }
PieChartData* GrfWorkLock::pie() const { return grfPieData(rec_); }

int grfPropSheet(HWND window, GmHandle* obj)
{
    if (!obj || !*obj || g_state) return 0;
    int16_t type = 0;
    {
        GmLock<ObjRec> r(*obj);
        if (!r) return 0;
        type = r->type;
    }
    const SheetDef* def = sheetOf(type);
    if (!def) return 0;
    GrfSheetState state;
    if (!openState(*obj, &state)) {
        gmFree(state.work);
        return 0;
    }
    if (type == kGrfTS) {
        // Runs on the working copy before any page reads its values. The lock ends with this
        // block, before the sheet opens.
        GrfWorkLock w(&state);
        if (PlotChartData* d = w.plot()) grfRangeRuleTS(d, state.text.c_str(), &state.values);
    }
    state.font = fntCreateDlgFont();
    // Must be set before PropertySheetA, because pages receive WM_INITDIALOG during that call and
    // read the state there.
    g_state = &state;

    PropPageRec pages[4] = {};
    int n = 0;
    for (int i = 0; i < def->count; ++i) {
        const PageDef& p = def->pages[i];
        // n advances only for pages that are added, so the array has no gaps. An XY plot held as
        // numbers puts Parameters in slot 0 and ends with n at 3.
        if (p.kind == kGrfPageData && !state.hasDataPage) continue;
        dlgInitPropPage(&pages[n++], PSP_USETITLE | PSP_HASHELP, GetModuleHandleA(nullptr), p.name, p.title,
                        pageProc, reinterpret_cast<LPARAM>(&p), nullptr);
    }
    PROPSHEETHEADERA head = {};
    head.dwSize = sizeof head;
    // Without an Apply button PSN_APPLY comes only with OK, so the pages never have to apply and
    // then carry on.
    head.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    head.hwndParent = window;
    head.hInstance = GetModuleHandleA(nullptr);
    head.pszCaption = def->caption;
    head.nPages = static_cast<UINT>(n);
    head.ppsp = reinterpret_cast<LPCPROPSHEETPAGEA>(pages);
    const INT_PTR result = PropertySheetA(&head);
    // Cleared only after the pages are gone, since their WM_DESTROY still uses it. Left set, it
    // would point to a dead local and block each later sheet.
    g_state = nullptr;
    if (state.font) DeleteObject(state.font);

    int answer = 0;
    // The order matters: titles and data change only the working copy, and *obj is touched last,
    // once both have succeeded. PropertySheetA gives 0 on Cancel and -1 on error, so neither
    // stores anything.
    if (result > 0 && storeTitles(&state) && storeData(&state) && copyBack(*obj, state.work)) answer = 1;
    gmFree(state.work);
    return answer;
}
