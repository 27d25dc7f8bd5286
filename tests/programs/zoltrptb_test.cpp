// A report table filled from the form's database as a new user fills it:
// the order form's page "Report" holds the table Orders over order.xdb; a
// right click on it offers the table's popup menu, Get All shows the five
// records sorted by Customer, and "Number of Records" counts them. A record
// saved with the rows and their subtotal rows (typed "rptbsortst" in the
// command window) is emptied by New Record and retrieved by its name; the
// database goes to rptb-out, where the host finds the record's rows and
// subtotal rows in key order (tests/readers/check_rptbrec.py).
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <commctrl.h>
#include <prsht.h>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

namespace {
// The Customer cell of data row i (from 0): the table starts at page
// (720, 720), its header row is 240 high, rows 360 (12-point font x 1.5),
// the first column 2400 wide. A few pixels are kept off each edge so that
// the guide and column lines stay out.
Ink cellInk(const std::vector<uint32_t>& px, int w, const Layout& l, int i)
{
    const int top = 960 + 360 * i, bottom = top + 360;
    return inkOf(px, w, l.x(740) + 3, l.y(top) + 3, l.x(3120) - 3, l.y(bottom) - 3);
}

bool cellShows(const Zolt& z, const Layout& l, int i, const std::string& text, std::string* why)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    const Ink shown = cellInk(px, w, l, i);
    const int inch = static_cast<int>(l.scale * 1440 + 0.5);
    for (int d : {0, 1, -1, 2, -2})
        if (sameInk(shown, drawnInk(text, inch + d))) return true;
    *why = "row " + std::to_string(i) + " shows " + inkText(shown) + "drawn " + inkText(drawnInk(text, inch));
    return false;
}

const char* const kSorted[] = {"Ann", "Bob", "Cid", "Dan", "Eve"};

// order.qz and order.xdb with five records whose Customers are out of
// order.
bool installOrders(const Install& in)
{
    if (!in.copyIn(sampleFile("order.qz"), "order.qz")) return false;
    const char* names[] = {"Eve", "Bob", "Dan", "Ann", "Cid"};
    if (!writeDatabase(in.file("order.qz"), in.file("order.xdb"), {{"Customer", names[0]}, {"Qty", "1"}}, "R1"))
        return false;
    for (int i = 1; i < 5; ++i)
        if (!appendRecord(in.file("order.qz"), in.file("order.xdb"),
                          {{"Customer", names[i]}, {"Qty", std::to_string(i + 1)}}, ("R" + std::to_string(i + 1)).c_str()))
            return false;
    return true;
}

// The report page shown with its first data row empty. The only red of
// the report page is that of Stock's entry cells, below page y 7000.
testing::AssertionResult reportPageEmpty(const Zolt& z, const Layout& l)
{
    int reds = -1, inkW = -1, top = -1;
    if (poll([&] {
            int w = 0, h = 0;
            const std::vector<uint32_t> px = z.grab(&w, &h);
            const Layout now = layoutOf(px, w, h);
            top = now.top;
            reds = now.top > l.y(7000) ? 0 : now.reds;
            inkW = cellInk(px, w, l, 0).w;
            return reds < 20 && inkW == 0;
        }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "reds " << reds << " from y " << top << " ink " << inkW << " scale "
                                       << l.scale << " at " << l.left << "," << l.top;
}

// The report page after a record was shown afresh on it, and its layout:
// the order page's layout l moved as far as Stock's red cells moved from
// where they lay when the report page was first shown (stock). New Record
// and Retrieve keep the page that is shown: the fields they enter first are
// that page's own, Stock's first cell here. Entering it may scroll the page,
// and the vertical scroll bar spans every page, so the page is moved a line
// at a time until Stock's cells lie no higher than they did.
testing::AssertionResult reportLayout(const Zolt& z, const Layout& l, const Layout& stock, Layout* out)
{
    // The page window answers a message sent to it only once the command
    // that changed the title has run to its end, its first field entered.
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(z.view, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer))
        return testing::AssertionFailure() << "the page window does not answer";
    if (!poll([&] { return windowTextOf(z.doc).find("Page 3 of 3") != std::string::npos; }))
        return testing::AssertionFailure() << "the report page was left: " << windowTextOf(z.doc);
    Layout now;
    for (int step = 0; step < 80; ++step) {
        if (!steadyLayout(z, &now)) return testing::AssertionFailure() << "the report page never settles";
        if (now.top >= stock.top) {
            *out = l;
            out->left += now.left - stock.left;
            out->right += now.left - stock.left;
            out->top += now.top - stock.top;
            return testing::AssertionSuccess();
        }
        PostMessageA(z.view, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    }
    return testing::AssertionFailure() << "Stock's cells stay at y " << now.top << ", first shown at " << stock.top;
}

// A right click on the table and Get All chosen from its popup menu (the
// third item) with the keyboard.
bool getAll(const Zolt& z, const Layout& l)
{
    const POINT at = l.at(2000, 3000);
    PostMessageA(z.view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(z.view, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    HWND menu = nullptr;
    if (!poll([&] { return (menu = z.popupMenu()) != nullptr; })) return false;
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN}) {
        PostMessageA(menu, WM_KEYDOWN, key, 0);
        PostMessageA(menu, WM_KEYUP, key, 0);
    }
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(menu, WM_KEYUP, VK_RETURN, 0);
    return poll([&] { return z.popupMenu() == nullptr; });
}

bool rowsShow(const Zolt& z, const Layout& l, const std::vector<std::string>& rows, std::string* why)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (!poll([&] { return cellShows(z, l, static_cast<int>(i), rows[i], why); })) return false;
    return true;
}

bool rowsSorted(const Zolt& z, const Layout& l, std::string* why)
{
    return rowsShow(z, l, std::vector<std::string>(std::begin(kSorted), std::end(kSorted)), why);
}

// The sorted rows with a subtotal row of Qty after each customer.
const std::vector<std::string> kWithSums = {"Ann", "Subtotal", "Bob", "Subtotal", "Cid",
                                            "Subtotal", "Dan", "Subtotal", "Eve", "Subtotal"};

// Picks the record of that name in the "Select Record" list and presses OK.
bool rptbPickRecord(const Zolt& z, const char* name)
{
    HWND dlg = z.waitDialog("Select Record");
    if (!dlg) return false;
    HWND list = GetDlgItem(dlg, 100);
    const LRESULT at = list ? SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(name))
                            : LB_ERR;
    if (at == LB_ERR) return false;
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    press(dlg, IDOK);
    return poll([&] { return !IsWindow(dlg); });
}
}  // namespace

TEST(ZoltReportTable, GetAllShowsTheRecordsSortedByCustomer)
{
    Install in("rptbdata");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const char* names[] = {"Eve", "Bob", "Dan", "Ann", "Cid"};
    ASSERT_TRUE(writeDatabase(in.file("order.qz"), in.file("order.xdb"), {{"Customer", names[0]}, {"Qty", "1"}}, "R1"));
    for (int i = 1; i < 5; ++i)
        ASSERT_TRUE(appendRecord(in.file("order.qz"), in.file("order.xdb"),
                                 {{"Customer", names[i]}, {"Qty", std::to_string(i + 1)}},
                                 ("R" + std::to_string(i + 1)).c_str()));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    // The order page's layout gives the page's scale and place; the report
    // page lies the same way.
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    z.post(685);
    // Before any fill the first data row is empty.
    int reds = -1, inkW = -1;
    ASSERT_TRUE(poll([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = z.grab(&w, &h);
        // The only red of the report page is that of Stock's entry cells,
        // below page y 7000.
        const Layout now = layoutOf(px, w, h);
        reds = now.top > l.y(7000) ? 0 : now.reds;
        inkW = cellInk(px, w, l, 0).w;
        return reds < 20 && inkW == 0;
    })) << z.openDialogs() << " reds " << reds << " ink " << inkW << " scale " << l.scale << " at " << l.left << ","
        << l.top;

    // A right click on the table: its popup menu.
    const POINT at = l.at(2000, 3000);
    PostMessageA(z.view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(z.view, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    HWND menu = nullptr;
    ASSERT_TRUE(poll([&] { return (menu = z.popupMenu()) != nullptr; })) << "no popup menu";
    // Get All: the third item (New Search, Refine Search greyed without
    // data, Get All), chosen with the keyboard.
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN}) {
        PostMessageA(menu, WM_KEYDOWN, key, 0);
        PostMessageA(menu, WM_KEYUP, key, 0);
    }
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(menu, WM_KEYUP, VK_RETURN, 0);
    EXPECT_TRUE(poll([&] { return z.popupMenu() == nullptr; }));

    const char* sorted[] = {"Ann", "Bob", "Cid", "Dan", "Eve"};
    for (int i = 0; i < 5; ++i) {
        std::string why;
        EXPECT_TRUE(poll([&] { return cellShows(z, l, i, sorted[i], &why); })) << why << z.openDialogs();
    }
    {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = z.grab(&w, &h);
        EXPECT_EQ(0, cellInk(px, w, l, 5).w);
    }
    // Number of Records.
    z.post(9227);
    EXPECT_TRUE(z.answerBox("The report table has 5 rows", IDOK)) << z.openDialogs();
    // The filled table changed the form: closing asks about the record.
    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(z.answerBox("Save current record?", IDNO)) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}

TEST(ZoltReportTable, ASavedRecordBringsItsRowsBack)
{
    Install in("rptbrecord");
    ASSERT_TRUE(installOrders(in));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    // The required fields first.
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "shift+z e d tab", "Qty")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "1 tab", "Price")) << messageLine(z) << z.openDialogs();
    z.post(685);
    ASSERT_TRUE(reportPageEmpty(z, l)) << z.openDialogs();
    // Where Stock's cells lie on the report page as first shown.
    Layout stock;
    ASSERT_TRUE(steadyLayout(z, &stock)) << "no red cells on the report page";
    ASSERT_TRUE(getAll(z, l)) << "no popup menu";
    std::string why;
    EXPECT_TRUE(rowsSorted(z, l, &why)) << why << z.openDialogs();
    z.post(9227);
    EXPECT_TRUE(z.answerBox("The report table has 5 rows", IDOK)) << z.openDialogs();
    // Subtotals of Qty by Customer, typed in the command window.
    ASSERT_TRUE(runCommand(z, "rptbsortst Orders Customer + Qty")) << z.openDialogs();
    EXPECT_TRUE(rowsShow(z, l, kWithSums, &why)) << why << z.openDialogs();
    z.post(9227);
    EXPECT_TRUE(z.answerBox("The report table has 10 rows", IDOK)) << z.openDialogs();

    // Save Record under a name.
    // The form keeps its records in its own database: the one question is
    // the record's name.
    ASSERT_TRUE(z.pressCtrl('S'));
    HWND ask = z.waitDialog("Save Record As");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    SetDlgItemTextA(ask, 105, "First");
    press(ask, IDOK);
    ASSERT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=First]") != std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();
    // New Record starts an unnamed record with the table empty.
    z.post(9118);
    ASSERT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=First]") == std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();
    Layout fresh;
    ASSERT_TRUE(reportLayout(z, l, stock, &fresh)) << z.openDialogs();
    EXPECT_TRUE(reportPageEmpty(z, fresh)) << z.openDialogs();
    // Retrieve takes the record back by its name, with its rows.
    ASSERT_TRUE(z.pressCtrl('R'));
    ASSERT_TRUE(rptbPickRecord(z, "First")) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=First]") != std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();
    ASSERT_TRUE(reportLayout(z, l, stock, &fresh)) << z.openDialogs();
    EXPECT_TRUE(rowsShow(z, fresh, kWithSums, &why)) << why << z.openDialogs();
    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    z.answerBox("Save current record?", IDNO);
    EXPECT_EQ(0u, z.close()) << z.openDialogs();

    // Handed on to the host-side reader.
    const std::string out = progtest::builtFile("rptb-out");
    CreateDirectoryA(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(in.file("order.xdb").c_str(), (out + "\\order.xdb").c_str(), FALSE));
}

namespace {
const int kSheetNext = 0x3024, kSheetFinish = 0x3025;

// Puts the text into an edit as typing would leave it.
bool typeText(HWND edit, const char* text)
{
    DWORD_PTR got = 0;
    return edit && SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &got) && got;
}

// The wizard's current page, asked across the processes.
HWND sheetPage(HWND sheet)
{
    DWORD_PTR page = 0;
    SendMessageTimeoutA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, 5000, &page);
    return reinterpret_cast<HWND>(page);
}

// Presses a wizard button and waits until another page is current (Finish:
// until the sheet has gone).
bool sheetPress(HWND sheet, int button)
{
    HWND before = sheetPage(sheet);
    PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(sheet, button)));
    if (button == kSheetFinish) return poll([&] { return !IsWindow(sheet); });
    return poll([&] { return sheetPage(sheet) != before && sheetPage(sheet) != nullptr; });
}

// A top-level report window of the program whose caption begins with the
// text.
struct ReportQuery {
    DWORD pid;
    std::string head;
    HWND found;
};
BOOL CALLBACK matchReport(HWND w, LPARAM lp)
{
    auto* q = reinterpret_cast<ReportQuery*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == q->pid && progtest::className(w) == "vxkz_ws" && windowTextOf(w).compare(0, q->head.size(), q->head) == 0) {
        q->found = w;
        return FALSE;
    }
    return TRUE;
}
// The rectangles of the objects of that type on the first page of a saved
// form.
std::vector<RECT> savedRects(const std::string& path, int16_t type)
{
    std::vector<RECT> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        if (obGetType(h) != type) continue;
        PageRect r;
        obGetRect(h, &r);
        out.push_back(RECT{r.left, r.top, r.right, r.bottom});
    }
    frmFree(form);
    return out;
}

HWND reportCaptioned(const Zolt& z, const std::string& head)
{
    ReportQuery q = {z.pid(), head, nullptr};
    EnumWindows(matchReport, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

// A right click on the table, Print Label (the popup's last item) chosen
// with the keyboard, and the "Print Labels" wizard taken to its last page:
// page 1 offers only Next, page 2 the listing's one sheet (3 x 10), page 3
// margins of a tenth of an inch left and top.
testing::AssertionResult wizardToLastPage(const Zolt& z, const Layout& l, HWND* out)
{
    const POINT at = l.at(2000, 3000);
    PostMessageA(z.view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(z.view, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    HWND menu = nullptr;
    if (!poll([&] { return (menu = z.popupMenu()) != nullptr; })) return testing::AssertionFailure() << "no popup menu";
    for (int i = 0; i < 7; ++i) {
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(menu, WM_KEYUP, VK_DOWN, 0);
    }
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(menu, WM_KEYUP, VK_RETURN, 0);
    HWND sheet = z.waitDialog("Print Labels");
    if (!sheet) return testing::AssertionFailure() << "no wizard: " << z.openDialogs();
    if (!poll([&] { return IsWindowEnabled(GetDlgItem(sheet, kSheetNext)) && !IsWindowEnabled(GetDlgItem(sheet, 0x3023)); }))
        return testing::AssertionFailure() << "page 1 offers more than Next";
    if (!sheetPress(sheet, kSheetNext)) return testing::AssertionFailure() << "page 1 stays: " << z.openDialogs();
    // The page fills its combo boxes when it becomes current: the choice is
    // made again until the sheet's columns and rows show.
    HWND pg = sheetPage(sheet);
    const auto sheetShown = [&] {
        DWORD_PTR r = 0;
        for (int id : {110, 111}) {
            HWND combo = GetDlgItem(pg, id);
            SendMessageTimeoutA(combo, CB_SETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &r);
            SendMessageTimeoutA(pg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo),
                                SMTO_ABORTIFHUNG, 5000, &r);
        }
        return progtest::controlText(GetDlgItem(pg, 120)) == "3" && progtest::controlText(GetDlgItem(pg, 121)) == "10";
    };
    if (!poll(sheetShown))
        return testing::AssertionFailure() << "sheet " << progtest::controlText(GetDlgItem(pg, 120)) << " x "
                                           << progtest::controlText(GetDlgItem(pg, 121));
    if (!sheetPress(sheet, kSheetNext)) return testing::AssertionFailure() << "page 2 stays: " << z.openDialogs();
    pg = sheetPage(sheet);
    std::string unit, height;
    if (!poll([&] {
            unit = progtest::controlText(GetDlgItem(pg, 150));
            height = progtest::controlText(GetDlgItem(pg, 115));
            return unit == "inches" && height == "  1.00";
        }))
        return testing::AssertionFailure() << "page 3 shows [" << unit << "] [" << height << "]";
    if (!typeText(GetDlgItem(pg, 302), "0.1") || !typeText(GetDlgItem(pg, 300), "0.1"))
        return testing::AssertionFailure() << "margins not typed";
    if (!sheetPress(sheet, kSheetNext)) return testing::AssertionFailure() << "page 3 stays: " << z.openDialogs();
    *out = sheet;
    return testing::AssertionSuccess();
}

// The sheet files of the print folder, in name order.
std::vector<std::string> printedSheets(const std::string& dir)
{
    std::vector<std::string> out;
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((dir + "\\*.emf").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return out;
    do out.push_back(dir + "\\" + f.cFileName);
    while (FindNextFileA(h, &f));
    FindClose(h);
    std::sort(out.begin(), out.end());
    return out;
}

int CALLBACK collectRun(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data)
{
    if (r->iType != EMR_EXTTEXTOUTW) return 1;
    const EMREXTTEXTOUTW* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
    const wchar_t* w = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + t->emrtext.offString);
    std::string& out = *reinterpret_cast<std::string*>(data);
    for (DWORD i = 0; i < t->emrtext.nChars; ++i) out += static_cast<char>(w[i]);
    out += "|";
    return 1;
}

// The sheet's text runs, each followed by "|".
std::string sheetText(const std::string& path)
{
    std::string out;
    HENHMETAFILE mf = GetEnhMetaFileA(path.c_str());
    if (!mf) return "<unreadable>";
    EnumEnhMetaFile(nullptr, mf, collectRun, &out, nullptr);
    DeleteEnhMetaFile(mf);
    return out;
}

// The Letter sheet played on a white 255 x 330 bitmap (30 dpi), as 0x00RRGGBB.
std::vector<uint32_t> sheetPixels(const std::string& path)
{
    std::vector<uint32_t> px;
    HENHMETAFILE mf = GetEnhMetaFileA(path.c_str());
    if (!mf) return px;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 255;
    bi.bmiHeader.biHeight = -330;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all = {0, 0, 255, 330};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(mem, mf, &all);
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    px.assign(p, p + 255 * 330);
    for (uint32_t& c : px) c &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    DeleteEnhMetaFile(mf);
    return px;
}

// Inked (not white) pixels inside the rectangle of a 255-wide picture: text
// this small is smoothed to greys.
int rptbInkIn(const std::vector<uint32_t>& px, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += px[static_cast<size_t>(y) * 255 + x] != 0xFFFFFF;
    return n;
}

// Where the non-white pixels lie, for a failure's message.
std::string rptbInkBox(const std::vector<uint32_t>& px)
{
    int l = 255, t = 330, r = -1, b = -1, n = 0;
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 255; ++x)
            if (px[static_cast<size_t>(y) * 255 + x] != 0xFFFFFF) {
                ++n;
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
    return std::to_string(n) + " non-white in " + std::to_string(l) + "," + std::to_string(t) + " .. " +
           std::to_string(r) + "," + std::to_string(b);
}

bool rptbChecked(HWND button)
{
    DWORD_PTR state = 0;
    SendMessageTimeoutA(button, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
    return state == BST_CHECKED;
}
}  // namespace

// Seven rows of the report table printed as labels: the popup's Print
// Label runs the "Print Labels" wizard (a 3 x 10 sheet from "~labspec.dat",
// margins, "Preview then print.") and a report window shows the one page.
TEST(ZoltReportTable, SevenRowsPreviewedAsLabels)
{
    Install in("rptblabels");
    const std::string printed = in.file("printed");
    CreateDirectoryA(printed.c_str(), nullptr);
    progtest::setSetting("PrintFolder", printed, progtest::kRuntimeSettingsKey);
    struct Forget {
        ~Forget() { progtest::clearSetting("PrintFolder", progtest::kRuntimeSettingsKey); }
    } forget;
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    ASSERT_TRUE(in.writeText("~labspec.dat", "[Sample Sheets]\r\nS-30::3,0.1875,0.5,2.625,1,2.75,1,3,10\r\n"));
    const char* names[] = {"Gus", "Bob", "Dan", "Ann", "Cid", "Fay", "Eve"};
    ASSERT_TRUE(writeDatabase(in.file("order.qz"), in.file("order.xdb"), {{"Customer", names[0]}, {"Qty", "1"}}, "R1"));
    for (int i = 1; i < 7; ++i)
        ASSERT_TRUE(appendRecord(in.file("order.qz"), in.file("order.xdb"),
                                 {{"Customer", names[i]}, {"Qty", std::to_string(i + 1)}},
                                 ("R" + std::to_string(i + 1)).c_str()));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    z.post(685);
    ASSERT_TRUE(reportPageEmpty(z, l));
    ASSERT_TRUE(getAll(z, l)) << z.openDialogs();
    std::string why;
    ASSERT_TRUE(poll([&] { return cellShows(z, l, 0, "Ann", &why); })) << why << z.openDialogs();

    HWND sheet = nullptr;
    ASSERT_TRUE(wizardToLastPage(z, l, &sheet));
    // Page 4: "Preview then print.", Finish.
    HWND pg = sheetPage(sheet);
    EXPECT_EQ("Preview then print.", progtest::controlText(GetDlgItem(pg, 231)));
    // The page sets its buttons when it becomes current: "Print right away."
    ASSERT_TRUE(poll([&] { return rptbChecked(GetDlgItem(pg, 230)); }));
    PostMessageA(GetDlgItem(pg, 231), BM_CLICK, 0, 0);
    ASSERT_TRUE(poll([&] { return rptbChecked(GetDlgItem(pg, 231)); }));
    ASSERT_TRUE(sheetPress(sheet, kSheetFinish)) << z.openDialogs();

    // The preview: a report window over a temporary form of one page.
    HWND preview = nullptr;
    ASSERT_TRUE(poll([&] { return (preview = reportCaptioned(z, "Zolt Report: ~")) != nullptr; })) << z.openDialogs();
    const std::string title = windowTextOf(preview);
    EXPECT_NE(std::string::npos, title.find(".qz - Page 1 of 1")) << title;
    // Its form, saved to the temporary folder: seven label objects at the
    // cells of the sheet (0.1875 and 0.5 inches in, 2.625 by 1 inch at
    // pitches of 2.75 and 1 inch) less the tenth of an inch left and top.
    const size_t from = std::string("Zolt Report: ").size(), to = title.find(" - Page");
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::vector<RECT> labels = savedRects(std::string(temp) + title.substr(from, to - from), 138);
    const RECT expected[] = {{414, 864, 4050, 2160},   {4374, 864, 8010, 2160},   {8334, 864, 11970, 2160},
                             {414, 2304, 4050, 3600},  {4374, 2304, 8010, 3600},  {8334, 2304, 11970, 3600},
                             {414, 3744, 4050, 5040}};
    ASSERT_EQ(7u, labels.size()) << temp;
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(expected[i].left, labels[i].left) << i;
        EXPECT_EQ(expected[i].top, labels[i].top) << i;
        EXPECT_EQ(expected[i].right, labels[i].right) << i;
        EXPECT_EQ(expected[i].bottom, labels[i].bottom) << i;
    }

    // Again with "Print right away." (the first choice): without a printer
    // the sheet goes to the print folder as a metafile at 300 dpi.
    PostMessageA(preview, WM_CLOSE, 0, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(preview); })) << z.openDialogs();
    ASSERT_TRUE(wizardToLastPage(z, l, &sheet));
    pg = sheetPage(sheet);
    EXPECT_TRUE(poll([&] { return rptbChecked(GetDlgItem(pg, 230)); }));
    EXPECT_EQ("Print right away.", progtest::controlText(GetDlgItem(pg, 230)));
    ASSERT_TRUE(sheetPress(sheet, kSheetFinish)) << z.openDialogs();
    std::vector<std::string> sheets;
    ASSERT_TRUE(poll([&] { return (sheets = printedSheets(printed)).size() == 1; })) << sheets.size() << z.openDialogs();
    EXPECT_FALSE(poll([&] { return printedSheets(printed).size() > 1; }, 1500));
    const std::string runs = sheetText(sheets[0]);
    for (const char* name : names) EXPECT_NE(std::string::npos, runs.find(name)) << name << " in " << runs;
    // Played at a tenth of its resolution (30 dpi): the first label's cell
    // (0.1875 .. 2.8125 by 0.5 .. 1.5 inches) holds ink, the empty eighth
    // cell (row 3, column 2: 2.9375 .. 5.5625 by 2.5 .. 3.5 inches) none.
    const std::vector<uint32_t> px = sheetPixels(sheets[0]);
    ASSERT_EQ(255u * 330u, px.size());
    EXPECT_GT(rptbInkIn(px, 6, 15, 84, 45), 10) << rptbInkBox(px);
    EXPECT_EQ(0, rptbInkIn(px, 89, 76, 166, 104));

    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(z.answerBox("Save current record?", IDNO)) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
