// Text set in columns as an author sets it in the design program: on a form
// whose first page holds one text, a click selects the text, the standard
// tool bar's Column Format button opens "Text Formating", and 2 columns with
// a border of 6 points lay the text out in two columns with a rule between
// them. Saved, opened again and saved again, the record reads back the same;
// the runtime draws the two columns too.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

const uint32_t kRuleGreen = 0x00A000;
const PageRect kFormatText = {1440, 1440, 7200, 4320};
// The standard tool bar (area 1024) and its Column Format button, the 19th
// of its 24-pixel buttons.
const int kStdBar = 1024, kColumnFormatIndex = 18, kButton = 24;

const char kWords[] =
    "Quick brown foxes jump over lazy dogs while seven wizards quietly hex the jovial bard. "
    "Pack my box with five dozen liquor jugs, then amazingly few discotheques provide jukeboxes. "
    "How vexingly quick daft zebras jump; the five boxing wizards jump quickly over a fence.";

bool formatWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    if (!form || !page) {
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    TxFormat f;
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    strcpy(lf.lfFaceName, "Courier New");
    txInitFormat(&f, &lf, kTxfFixed | kTxfWrap, 0, 1, 4, 0);
    const int32_t colors[3] = {0, 0, 0xFFFFFF};
    GmHandle text = txCreateObj(&kFormatText, colors, &f, kWords);
    if (!text) {
        frmFree(form);
        return false;
    }
    // Wrapped into its frame, as the program would have laid it out.
    txRelayoutFit(nullptr, text);
    {
        // The rule between the columns is drawn in the line colour.
        GmLock<ObjRec> r(text);
        r->lineColor = RGB(0x00, 0xA0, 0x00);
    }
    pgAppendObj(page, text);
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// The first page's records byte for byte but for the links (offsets 62 to
// 81), which are the reading process's handles.
std::vector<std::string> formatSavedRecords(const std::string& path)
{
    std::vector<std::string> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
        b.replace(62, 20, 20, '\0');
        out.push_back(b);
    }
    frmFree(form);
    return out;
}

int formatCountIn(const Shot& s, uint32_t rgb, RECT area)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < area.bottom && y < s.h; ++y)
        for (int x = std::max<LONG>(area.left, 0); x < area.right && x < s.w; ++x) n += s.at(x, y) == rgb;
    return n;
}

// Text ink: dark pixels (anti-aliased edges are greys).
int formatInkIn(const Shot& s, RECT area)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < area.bottom && y < s.h; ++y)
        for (int x = std::max<LONG>(area.left, 0); x < area.right && x < s.w; ++x) {
            const uint32_t c = s.at(x, y);
            n += ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60;
        }
    return n;
}

RECT formatPageArea(const PageMapping& m, int32_t l, int32_t t, int32_t r, int32_t b)
{
    const POINT a = m.client(l, t), z = m.client(r, b);
    return RECT{a.x, a.y, z.x, z.y};
}

struct FormatUser : PageUser {
    FormatUser() : PageUser("txformat") {}
};
}  // namespace

TEST(ProgramTextFormat, TwoColumnsWithABorderOfSixPointsAreDrawnAndSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    FormatUser u;
    ASSERT_TRUE(u.folder.addSample("columns.qz"));
    const std::string fixture = u.folder.file("columns.qz");
    ASSERT_TRUE(formatWriteFixture(fixture));
    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});

    // The text's halves and the strip where the rule between two columns
    // goes (the middle 200 units, well inside the two 120-unit borders).
    const int32_t mid = (kFormatText.left + kFormatText.right) / 2;
    const RECT leftHalf = formatPageArea(m, kFormatText.left, kFormatText.top, mid - 200, kFormatText.bottom);
    const RECT rightHalf = formatPageArea(m, mid + 200, kFormatText.top, kFormatText.right, kFormatText.bottom);
    const RECT middle = formatPageArea(m, mid - 100, kFormatText.top + 200, mid + 100, kFormatText.bottom);
    {
        const Shot s = grabClient(u.pageView());
        if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(s, std::string(dir) + "\\txfmt-one.bmp");
        ASSERT_GT(formatInkIn(s, middle), 20) << "one column runs through the middle";
        ASSERT_EQ(0, formatCountIn(s, kRuleGreen, middle));
    }

    // A click selects the text; the tool bar's Column Format button opens
    // the dialog.
    const Shot before = grabClient(u.pageView());
    u.clickAt(m.client(kFormatText.left + 300, kFormatText.top + 200));
    ASSERT_TRUE(poll([&] { return grabClient(u.pageView()).px != before.px; })) << "the text took no click";
    HWND bar = GetDlgItem(u.frame, kStdBar);
    ASSERT_TRUE(bar);
    RECT barClient;
    GetClientRect(bar, &barClient);
    const POINT button = {kColumnFormatIndex * kButton + kButton / 2, barClient.bottom / 2};
    PostMessageA(bar, WM_MOUSEMOVE, 0, progtest::packedPoint(button));
    progtest::postClick(bar, button);
    HWND dlg = u.waitDialog("Text Formating");
    ASSERT_TRUE(dlg) << u.openDialogs();
    EXPECT_EQ("1", controlText(GetDlgItem(dlg, 100)));
    // A text without columns or borders starts at 4 points.
    EXPECT_EQ("4", controlText(GetDlgItem(dlg, 120)));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 100), "2"));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 120), "6"));
    if (const char* dir = getenv("QUILLVANE_SHOTS")) {
        Sleep(500);
        progtest::saveBmp(grabClient(dlg), std::string(dir) + "\\txfmt.bmp");
    }
    press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // Two columns: ink in both halves, none in the middle but the rule.
    int inkLeft = 0, inkRight = 0, inkMiddle = -1, rule = 0;
    Shot shot;
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        shot = grabClient(u.pageView());
        inkLeft = formatInkIn(shot, leftHalf);
        inkRight = formatInkIn(shot, rightHalf);
        inkMiddle = formatInkIn(shot, middle);
        rule = formatCountIn(shot, kRuleGreen, middle);
        return inkLeft > 100 && inkRight > 100 && inkMiddle == 0 && rule > 10;
    })) << "ink left " << inkLeft << ", right " << inkRight << ", middle " << inkMiddle << ", rule " << rule
        << u.openDialogs();
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shot, std::string(dir) + "\\txfmt-columns.bmp");

    // Saved, opened again and saved again: the same record.
    const std::string columns = u.folder.file("twocols.qz"), again = u.folder.file("again.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", columns)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(columns, 0) == 0; }))
        << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    const std::vector<std::string> saved = formatSavedRecords(columns);
    ASSERT_EQ(1u, saved.size());
    {
        const ObjRec* r = reinterpret_cast<const ObjRec*>(saved[0].data());
        ASSERT_EQ(kObtText, r->type);
        const TxFormat* f = txFormatOf(const_cast<ObjRec*>(r));
        ASSERT_TRUE(f);
        EXPECT_EQ(2, f->columnCount);
        EXPECT_EQ(6, f->hBorder);
        EXPECT_EQ(6, f->vBorder);
    }
    ASSERT_TRUE(u.start("\"" + columns + "\"")) << u.openDialogs();
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", again)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(again, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    EXPECT_EQ(saved, formatSavedRecords(again));

    // The runtime shows the two columns: ink left and right of the rule,
    // none within five pixels of it.
    zoltuser::Install in("txformatrt");
    ASSERT_TRUE(in.copyIn(columns, "twocols.qz"));
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("twocols.qz"))) << z.openDialogs();
    RECT ruleBox = {}, leftOf = {}, rightOf = {}, byRule = {};
    EXPECT_TRUE(poll([&] {
        shot = grabClient(z.view);
        ruleBox = progtest::boxOf(shot, kRuleGreen);
        if (ruleBox.bottom - ruleBox.top < 20) return false;
        leftOf = RECT{std::max<LONG>(0, ruleBox.left - 200), ruleBox.top, ruleBox.left - 5, ruleBox.bottom};
        rightOf = RECT{ruleBox.right + 5, ruleBox.top, ruleBox.right + 200, ruleBox.bottom};
        byRule = RECT{ruleBox.left - 5, ruleBox.top, ruleBox.right + 5, ruleBox.bottom};
        return formatInkIn(shot, leftOf) > 100 && formatInkIn(shot, rightOf) > 100 && formatInkIn(shot, byRule) == 0;
    }, 2 * progtest::kPatience)) << "rule " << ruleBox.left << "," << ruleBox.top << "-" << ruleBox.right << ","
                                 << ruleBox.bottom << "; ink left " << formatInkIn(shot, leftOf) << ", right "
                                 << formatInkIn(shot, rightOf) << ", near " << formatInkIn(shot, byRule)
                                 << z.openDialogs();
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shot, std::string(dir) + "\\txfmt-zolt.bmp");
    EXPECT_EQ(0u, z.close());
}
