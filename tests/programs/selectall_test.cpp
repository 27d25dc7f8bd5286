// Select All and Display > Shadow given from the menus with the keyboard,
// on a form the test writes whose first page holds two yellow rectangles
// that both have a shadow: Select All puts the selection handles round
// both and leaves the form unchanged (no " *" in the title), and so does
// ending that selection with a click and selecting all again; Shadow on
// that selection, whose own Shadow mark is clear, sets a shadow both
// rectangles already have, so nothing stored changes and the title stays
// as it was; Shadow again takes both shadows away, which is a change: the
// title shows it and the saved page holds both rectangles without one.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/obmake.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

const PageRect kLeft = {1440, 1440, 4320, 2880};
const PageRect kRight = {5760, 1440, 8640, 2880};
const int32_t kSelAllYellowFill = 0x00FFFF;
const uint32_t kSelAllHandleGrey = 0x7F7F7F;   // the handle colour NOT-XORed onto the white page
const uint32_t kShadowGrey = 0x808080;   // the page's default shadow colour

GmHandle yellowRect(const PageRect& rc)
{
    const int32_t size = kObHeaderSize + 8;
    GmHandle rect = gmReAlloc(nullptr, size);
    if (!rect) return nullptr;
    obInitPlainHdr(rect, kObtRectangle);
    {
        GmLock<ObjRec> r(rect);
        r->length = size;
    }
    obSetRect(rect, &rc);
    GmLock<ObjRec> r(rect);
    const int32_t wh[2] = {rc.right - rc.left, rc.bottom - rc.top};
    memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, wh, sizeof wh);
    r->layer = 1;
    r->fillKind = kFillSolid;
    r->fillColor = kSelAllYellowFill;
    r->lineColor = 0;
    r->lineWidth = 15;
    r->flags |= kObfShadow;
    return rect;
}

bool selAllWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    GmHandle left = yellowRect(kLeft), right = yellowRect(kRight);
    if (!form || !page || !left || !right) {
        gmFree(left);
        gmFree(right);
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    pgAppendObj(page, left);
    pgAppendObj(page, right);
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// The flag words of the first page's objects, in page order.
std::vector<uint32_t> savedFlags(const std::string& path)
{
    std::vector<uint32_t> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (r) out.push_back(r->flags);
    }
    frmFree(form);
    return out;
}

int selAllCountIn(const Shot& s, const RECT& area, uint32_t rgb)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) n += s.at(x, y) == rgb;
    return n;
}

int selAllCountOf(const Shot& s, uint32_t rgb) { return selAllCountIn(s, RECT{0, 0, s.w, s.h}, rgb); }

bool marked(const std::string& title) { return title.size() >= 2 && title.compare(title.size() - 2, 2, " *") == 0; }

struct SelectAllUser : PageUser {
    SelectAllUser() : PageUser("selectall") {}
    std::string title() const { return windowTextOf(activeDoc()); }
    bool menuKeys(const std::string& keys)
    {
        front();
        return progtest::typeKeys(frame, keys);
    }
};
}  // namespace

TEST(ProgramSelectAll, SelectAllShowsTheHandlesAndShadowMarksOnlyARealChange)
{
    KeptPointer pointer;
    obkRegisterAll();
    SelectAllUser u;
    ASSERT_TRUE(u.folder.addSample("selall.qz"));
    const std::string fixture = u.folder.file("selall.qz");
    ASSERT_TRUE(selAllWriteFixture(fixture));
    ASSERT_EQ(savedFlags(fixture), std::vector<uint32_t>({kObfShadow, kObfShadow}));
    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});
    ASSERT_FALSE(marked(u.title())) << u.title();
    // The strip under both rectangles, where their shadows fall.
    const POINT stripFrom = m.client(kLeft.left, kLeft.bottom), stripTo = m.client(kRight.right + 300, kRight.bottom + 300);
    const RECT strip = {stripFrom.x, stripFrom.y, stripTo.x, stripTo.y};
    auto shadowPixels = [&] { return selAllCountIn(grabClient(u.pageView()), strip, kShadowGrey); };
    ASSERT_EQ(0, selAllCountOf(grabClient(u.pageView()), kSelAllHandleGrey));
    ASSERT_GT(shadowPixels(), 100);

    // Edit > Select All: handles stand round both rectangles, among them
    // the middles of the selection's top and bottom sides, which lie in the
    // white gap between the two; the form stays unchanged.
    ASSERT_TRUE(u.menuKeys("alt+e a"));
    const POINT gapTop = m.client((kLeft.right + kRight.left) / 2, kLeft.top);
    auto gapTopMarked = [&] {
        const Shot s = grabClient(u.pageView());
        for (int y = gapTop.y - 12; y <= gapTop.y + 2; ++y)
            if (y >= 0 && y < s.h && gapTop.x >= 0 && gapTop.x < s.w && s.at(gapTop.x, y) == kSelAllHandleGrey)
                return true;
        return false;
    };
    EXPECT_TRUE(poll([&] {
        return gapTopMarked() && selAllCountOf(grabClient(u.pageView()), kSelAllHandleGrey) > 8 * 9;
    })) << "handle pixels " << selAllCountOf(grabClient(u.pageView()), kSelAllHandleGrey) << u.openDialogs();
    Sleep(500);
    EXPECT_FALSE(marked(u.title())) << u.title();
    EXPECT_TRUE(gapTopMarked()) << "the handles went again";

    // A click on the empty page ends the selection; the rectangles go back
    // into the page as they were, so the form is still unchanged.
    u.clickAt(m.client(4320, 8640));
    EXPECT_TRUE(poll([&] { return selAllCountOf(grabClient(u.pageView()), kSelAllHandleGrey) == 0; }));
    Sleep(500);
    EXPECT_FALSE(marked(u.title())) << u.title();

    // Select All once more, and once more again over its own selection.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(u.menuKeys("alt+e a"));
        EXPECT_TRUE(poll([&] { return gapTopMarked(); })) << "round " << round;
        Sleep(500);
        EXPECT_FALSE(marked(u.title())) << "round " << round << ": " << u.title();
    }

    // Attribute > Display > Shadow: both rectangles have their shadow
    // already; nothing stored changes, and the title says so.
    ASSERT_TRUE(u.menuKeys("alt+a d s"));
    Sleep(800);
    EXPECT_FALSE(marked(u.title())) << u.title();
    EXPECT_GT(shadowPixels(), 100);

    // Shadow again: now the selection has the mark, and both shadows go.
    ASSERT_TRUE(u.menuKeys("alt+a d s"));
    EXPECT_TRUE(poll([&] { return marked(u.title()); })) << u.title();
    EXPECT_TRUE(poll([&] { return shadowPixels() == 0; })) << shadowPixels();

    // Saved and read back: neither rectangle has a shadow.
    u.post(102);
    EXPECT_TRUE(poll([&] { return !marked(u.title()); })) << u.title() << u.openDialogs();
    EXPECT_EQ(0u, u.closeBack());
    EXPECT_EQ(savedFlags(fixture), std::vector<uint32_t>({0u, 0u}));
}

