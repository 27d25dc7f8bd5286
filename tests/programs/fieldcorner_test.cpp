// Field and text commands of the design program as a new author meets them,
// on a form whose first page holds a text, an entry field with a rounded
// frame, a Round Rect and a whole Pie: Edit on the Round Rect drags its top
// handle to the corner (no rounding across), Edit on the Pie drags its
// angles open to a quarter, Field > Change Corner on the field drags its
// corner wider from the sixth of the field's height the handles start
// from, each mode ended with a double click; the typed word "vtext" turns the
// field vertical; Paragraph > Indent in an open edit of the text types the
// indent mark; Size... with nothing selected shows the new size in the
// status window's size box; and the vertical text tool's right-click
// alternate (2223) opens the vertical font chooser, which without any
// vertical face says so. The saved records are read back.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "editing/edmake.h"
#include "formlogic/fldrec.h"
#include "graphics/grshape.h"
#include "model/obdata.h"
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
#include "tests/formlogic/fldmake.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

const PageRect kText = {1440, 5760, 5760, 6480};
const PageRect kField = {1440, 7200, 4320, 7560};
const PageRect kRound = {1500, 1500, 4500, 3000};
const PageRect kCornerPie = {6000, 1500, 9000, 3000};

// A solid box shape of the factory on the rectangle.
GmHandle makeShape(int16_t kind, const PageRect& rect)
{
    const PagePoint pts[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    GmHandle h = edMakeObj(nullptr, kind, pts, 2);
    if (!h) return nullptr;
    GmLock<ObjRec> r(h);
    r->fillKind = kFillSolid;
    r->fillColor = 0x00FFFF;
    if (kind == kObtRoundRect) {
        obDataSetI32(r.get(), 8, 600);
        obDataSetI32(r.get(), 12, 300);
    }
    return h;
}

bool cornerWriteFixture(const std::string& path)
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
    lf.lfWeight = 400;
    strcpy(lf.lfFaceName, "Courier New");
    txInitFormat(&f, &lf, 0, 0, 1, 4, 0);
    const int32_t colors[3] = {0, 0, 0xFFFFFF};
    GmHandle text = txCreateObj(&kText, colors, &f, "Dear reader");
    // Frame style 3: the rounded frame that Change Corner serves.
    GmHandle field = makeField(kObtEntry, 3, 0, -240, kField, "F1");
    GmHandle round = makeShape(kObtRoundRect, kRound);
    GmHandle pie = makeShape(kObtPie, kCornerPie);
    if (!text || !field || !round || !pie) {
        frmFree(form);
        return false;
    }
    txRelayout(text, true, true);
    for (GmHandle h : {text, field, round, pie}) {
        GmLock<ObjRec> r(h);
        r->layer = 1;
    }
    pgAppendObj(page, text);
    pgAppendObj(page, field);
    pgAppendObj(page, round);
    pgAppendObj(page, pie);
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

struct CornerSaved {
    bool read = false;
    EntryFieldData field = {};
    std::string text;
    RoundRectData round = {};
    ArcData pie = {};
};

CornerSaved cornerSavedPage(const std::string& path)
{
    CornerSaved s;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        s.read = true;
        if (obGetType(h) == kObtEntry) {
            GmLock<ObjRec> r(h);
            if (const EntryFieldData* d = fldDataOf(r.get())) s.field = *d;
        } else if (obGetType(h) == kObtRoundRect || obGetType(h) == kObtPie) {
            GmLock<ObjRec> r(h);
            const bool round = r->type == kObtRoundRect;
            void* out = round ? static_cast<void*>(&s.round) : static_cast<void*>(&s.pie);
            const int32_t n = round ? sizeof s.round : sizeof s.pie;
            if (const unsigned char* p = obDataAt(r.get(), 0, n)) memcpy(out, p, static_cast<size_t>(n));
        } else if (obGetType(h) == kObtText) {
            // Rich text holds NUL bytes inside its codes: the bytes held.
            const int32_t n = txGetTextLen(h);
            if (char* t = txLockText(h)) {
                if (n > 0) s.text.assign(t, static_cast<size_t>(n));
                gmUnlock(h);
            }
        }
    }
    frmFree(form);
    return s;
}

struct CornerUser : PageUser {
    CornerUser() : PageUser("fieldcorner") {}
    bool saveAs(const std::string& path)
    {
        post(103);
        if (!answerFileDialog("Save As", path)) return false;
        return poll([&] { return windowTextOf(activeDoc()).rfind(path, 0) == 0; });
    }
    // Saved under new names until the page shows what the step did.
    template <class Done>
    CornerSaved saveAfter(const std::string& name, Done done)
    {
        CornerSaved s;
        for (int attempt = 0; attempt < 5; ++attempt) {
            Sleep(attempt ? 600 : 200);
            const std::string path = folder.file((std::to_string(attempt) + name).c_str());
            if (!saveAs(path)) return s;
            s = cornerSavedPage(path);
            if (done(s)) return s;
        }
        return s;
    }
    HWND status() const { return frame ? FindWindowExA(frame, nullptr, "qz_msg", nullptr) : nullptr; }
};

// A click on the object, until the page shows it selected.
void select(CornerUser& u, POINT at)
{
    u.front();
    u.moveAside();
    const Shot before = grabClient(u.pageView());
    u.clickAt(at);
    poll(
        [&] {
            u.front();
            u.moveAside();
            return grabClient(u.pageView()).px != before.px;
        },
        2000);
}

bool typeCommand(CornerUser& u, const std::string& line)
{
    HWND edit = GetDlgItem(u.frame, 920);
    if (!edit || !IsWindowVisible(edit)) {
        u.post(919);
        if (!poll([&] { return (edit = GetDlgItem(u.frame, 920)) != nullptr && IsWindowVisible(edit); })) return false;
    }
    if (!setControlText(edit, line)) return false;
    PostMessageA(u.frame, WM_COMMAND, 920, reinterpret_cast<LPARAM>(edit));
    return true;
}
}  // namespace

TEST(ProgramFieldCorner, CornerVerticalFieldIndentAndTheDefaultFonts)
{
    KeptPointer pointer;
    obkRegisterAll();
    CornerUser u;
    ASSERT_TRUE(u.folder.addSample("corner.qz"));
    const std::string fixture = u.folder.file("corner.qz");
    ASSERT_TRUE(cornerWriteFixture(fixture));
    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});
    const POINT onText = m.client(kText.left + 300, kText.top + 200);
    const POINT onField = m.client(kField.left + 300, kField.top + 150);
    const POINT empty = m.client(9000, 9000);

    // The drags need the exact pixel: page 0 is the page's edge line, one
    // pixel before its white area.
    const PageMapping exact = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left - 1, page.top - 1});
    const POINT onRound = m.client(3000, 2250);
    const POINT onPie = m.client(7500, 2250);
    auto endMode = [&] {
        Sleep(300);
        PostMessageA(u.pageView(), WM_LBUTTONDBLCLK, MK_LBUTTON, progtest::packedPoint(empty));
        Sleep(300);
    };
    auto dragOnPage = [&](POINT from, POINT to) {
        u.hoverAt(from);
        progtest::postDrag(u.pageView(), from, to);
    };

    // Edit on the Round Rect: its top handle (4200, 1500) to the top-right
    // corner leaves no rounding across.
    select(u, onRound);
    u.post(401);
    Sleep(300);
    dragOnPage(exact.client(4200, 1500), exact.client(4500, 1500));
    endMode();
    // Edit on the whole Pie: a drag from the right end of its ellipse to
    // the top opens it to the quarter from 0 to 90 degrees.
    select(u, onPie);
    u.post(401);
    Sleep(300);
    dragOnPage(exact.client(9000, 2250), exact.client(7500, 1500));
    endMode();

    // Change Corner on the selected field: the handles start from a sixth
    // of its height (60 by 60); the top handle at (4290, 7200) dragged to
    // (4020, 7200) makes the corner 600 wide.
    select(u, onField);
    u.post(524);
    Sleep(300);
    dragOnPage(exact.client(4290, 7200), exact.client(4020, 7200));
    endMode();
    // "vtext" typed with the field (still selected) turns it vertical.
    ASSERT_TRUE(typeCommand(u, "vtext"));
    const CornerSaved corner = u.saveAfter("corner.qz", [](const CornerSaved& s) {
        return s.field.corner == 0x003C0258u && (s.field.textFlags & kFtfVertical) && s.pie.end == 900;
    });
    ASSERT_TRUE(corner.read) << u.failure << u.openDialogs();
    EXPECT_EQ(corner.field.corner, 0x003C0258u);
    EXPECT_EQ(corner.round.cornerWidth, 0);
    EXPECT_EQ(corner.round.cornerHeight, 300);
    EXPECT_EQ(corner.round.width, 3000);
    EXPECT_EQ(corner.pie.start, 0);
    EXPECT_EQ(corner.pie.end, 900);
    EXPECT_EQ(corner.pie.width, 3000);
    EXPECT_EQ(corner.field.textFlags & kFtfVertical, kFtfVertical);
    EXPECT_EQ(corner.field.font.lfEscapement, 2700);

    // Paragraph > Indent in an open edit of the text: the indent mark at
    // the caret (the end), kept when the edit ends.
    select(u, onText);
    u.post(700);
    Sleep(300);
    u.post(482);
    Sleep(300);
    PostMessageA(u.pageView(), 1025, 0, 0);
    const CornerSaved indented = u.saveAfter("indent.qz", [](const CornerSaved& s) {
        return s.text.find('\x05') != std::string::npos;
    });
    const size_t words = indented.text.find("Dear reader");
    ASSERT_NE(words, std::string::npos) << indented.text;
    EXPECT_NE(indented.text.find('\x05'), std::string::npos) << indented.text;

    // Size... with nothing selected: the page's defaults, shown in the
    // status window's size box when the window has one.
    u.clickAt(empty);
    Sleep(300);
    u.post(455);
    HWND size = u.waitDialog("Font Size");
    ASSERT_TRUE(size) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(size, 1102), "20"));
    press(size, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(size); })) << u.openDialogs();
    if (HWND box = GetDlgItem(u.status(), 961)) {
        EXPECT_TRUE(poll([&] { return controlText(box) == "20" && IsWindowEnabled(box); }))
            << "size '" << controlText(box) << "' enabled " << IsWindowEnabled(box);
    }

    // The vertical text tool's right-click alternate: the chooser of the
    // default vertical font, which without a vertical face says so.
    u.post(2223);
    HWND chooser = u.waitDialogWhere([](HWND d) {
        const std::string t = describe(d);
        return t.find("Select Vertical Font") != std::string::npos ||
               t.find("Can not find any vertical font.") != std::string::npos;
    });
    ASSERT_TRUE(chooser) << u.openDialogs();
    press(chooser, GetDlgItem(chooser, IDCANCEL) ? IDCANCEL : IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(chooser); }));

    u.front();
    u.moveAside();
    const Shot last = grabClient(u.pageView());
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(last, std::string(dir) + "\\fieldcorner.bmp");
    EXPECT_EQ(0u, u.closeBack());
}
