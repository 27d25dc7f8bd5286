// A form set up as a new user sets it up in zolt: Form Setup (9320) is
// refused while a form is open; chosen with none open it asks for the form,
// opens it with the title "Setup Zolt Form" and the set-up menu; Finish
// Setup with nothing changed says so, writes nothing, and the title and
// menu come back.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "richtext/txtext.h"
#include "store/uobkinds.h"
#include "store/uodlg.h"
#include "store/uoobj.h"
#include "tables/tbkinds.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;

namespace {
const uint32_t kSetupWhite = 0xFFFFFF;
const uint32_t kSetupBlack = 0x000000;
const uint32_t kSetupRed = 0xFF0000;   // the hover frame over white
const uint32_t kPage1 = 0x2080E0, kPage2 = 0x20C040;   // the fills of pages 1 and 2 (0x00RRGGBB)
const PageRect kSetupRect = {1440, 1440, 5760, 3600};

void knowKinds()
{
    static const bool kinds = (obkRegisterAll(), uobRegisterKind(), true);
    (void)kinds;
}

GmHandle record(int16_t type, const PageRect& rc, uint32_t rgb)
{
    GmHandle h = gmNewCounted(kObHeaderSize + 8);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->type = type;
        r->layer = 1;
        r->lineWidth = 15;
        r->fillKind = kFillSolid;
        // Records hold colours as COLORREF.
        r->fillColor = static_cast<int32_t>(RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
        r->backColor = 0x00FFFFFF;
        r->xScale = kObScaleOne;
        r->yScale = kObScaleOne;
        r->cx = (rc.left + rc.right) / 2;
        r->cy = (rc.top + rc.bottom) / 2;
        r->width = rc.right - rc.left;
        r->height = rc.bottom - rc.top;
        // A box keeps its unturned size in its type data.
        const int32_t size[2] = {r->width, r->height};
        memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, size, sizeof size);
    }
    return h;
}

// A text user object, reusable (it keeps what it is filled with) and
// activated, with its placeholder message (drawn in the fill colour).
GmHandle setupObject()
{
    GmHandle h = record(kObtUserObject, kSetupRect, kSetupBlack);
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    strcpy(lf.lfFaceName, "Arial");
    if (!h || uoCreate(h, &lf, 8, 0, 0) != h) return nullptr;
    UoFields f;
    if (!uoReadFields(h, &f)) return nullptr;
    f.options = kUoOptReusable;
    f.activated = 1;
    return uoWriteFields(h, &f);
}

GmHandle setupPageOf(const char* title, GmHandle obj)
{
    GmHandle p = pgNewRecord(nullptr);
    if (!p) return nullptr;
    pgAppendObj(p, obj);
    return pgSetTitle(p, title);
}

// Three pages: two coloured boxes, then the set-up object on page 3.
bool writeSetupForm(const std::string& path)
{
    knowKinds();
    GmHandle form = frmNew();
    if (!form) return false;
    frmAddPage(form, setupPageOf("One", record(kObtRectangle, PageRect{1440, 1440, 5760, 3600}, kPage1)));
    frmAddPage(form, setupPageOf("Two", record(kObtRectangle, PageRect{1440, 1440, 5760, 3600}, kPage2)));
    frmAddPage(form, setupPageOf("Three", setupObject()));
    {
        GmLock<FormRec> f(form);
        f->curPage = -1;
    }
    const bool ok = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return ok;
}

// What the form file's page 3 holds: the user objects, and the stored text
// held by the first one ("" when it holds none).
struct Page3 {
    int userObjects = 0;
    bool filled = false;
    std::string text;
};

Page3 page3Of(const std::string& path)
{
    knowKinds();
    Page3 out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 2, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        if (obGetType(h) != kObtUserObject) continue;
        if (out.userObjects++) continue;
        out.filled = uoHasContent(h);
        GmHandle content = uoGetContent(h);
        // The stored bytes, format codes and all.
        if (GmHandle text = content ? txGetSimpleText(content) : nullptr) {
            const int32_t n = txGetSimpleTextLen(content);
            GmLock<char> t(text);
            if (t && n > 0 && static_cast<uint32_t>(n) <= gmSize(text)) out.text.assign(t.get(), static_cast<size_t>(n));
            gmFree(text);
        }
        obFreeTree(content);
    }
    frmFree(form);
    return out;
}

bool hasId(progtest::Probe& probe, int id) { return progtest::itemOf(probe, id).id == id; }

size_t setupCountOf(const progtest::Shot& s, uint32_t rgb) { return static_cast<size_t>(std::count(s.px.begin(), s.px.end(), rgb)); }

// The box of the pixels of the colour inside the rectangle; empty when
// none.
RECT setupBoxIn(const progtest::Shot& s, uint32_t rgb, const RECT& in)
{
    RECT r = {in.right, in.bottom, in.left, in.top};
    for (int y = std::max<int>(0, in.top); y < in.bottom && y < s.h; ++y)
        for (int x = std::max<int>(0, in.left); x < in.right && x < s.w; ++x)
            if (s.at(x, y) == rgb) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.right > r.left ? r : RECT{0, 0, 0, 0};
}

// The page window's pixels once the page shows (white) and two grabs a
// moment apart agree.
progtest::Shot setupSteady(HWND view)
{
    progtest::Shot before, now;
    poll([&] {
        Sleep(200);
        now = progtest::grabClient(view);
        const bool same = !before.px.empty() && now.px == before.px && setupCountOf(now, kSetupWhite) > 0;
        before = now;
        return same;
    });
    return now;
}

// The set-up form opened through 9320's file question; the frame's page
// window found under the frame already known.
bool openForSetup(Zolt& z, const std::string& form)
{
    z.post(9320);
    HWND ask = progtest::waitTop(z.pid(), "#32770", "Open a Form to Set Up");
    if (!ask) return false;
    SetWindowTextA(fileNameBox(ask), form.c_str());
    press(ask, IDOK);
    return poll([&] {
        z.doc = FindWindowExA(z.client, nullptr, "xqzdoc", nullptr);
        z.view = progtest::viewOf(z.doc, progtest::kRuntime);
        return z.view && IsWindowVisible(z.view);
    });
}
}  // namespace

TEST(ZoltSetup, RefusedWithAFormOpenThenOpensAtTheSetupPageAndFinishes)
{
    Install in("fsetup");
    const std::string form = in.file("setup.qz");
    ASSERT_TRUE(writeSetupForm(form));
    ASSERT_EQ(1, page3Of(form).userObjects);
    ASSERT_FALSE(page3Of(form).filled);

    Zolt z(in.exe);
    ASSERT_TRUE(z.open(form)) << z.openDialogs();
    progtest::Probe probe;
    ASSERT_TRUE(probe.attach(z.frame));

    // With a form open the tool refuses and opens nothing.
    z.post(9320);
    EXPECT_TRUE(z.answerBox("Please close all the opened forms first, then reselect the command to setup a form.",
                            IDOK))
        << z.openDialogs();
    EXPECT_EQ(1u, z.docs().size());
    z.post(9101);
    ASSERT_TRUE(poll([&] { return z.docs().empty(); })) << z.openDialogs();
    const std::string title = windowTextOf(z.frame);

    // With none open it asks for the form and opens it at page 3.
    z.post(9320);
    HWND ask = progtest::waitTop(z.pid(), "#32770", "Open a Form to Set Up");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    SetWindowTextA(fileNameBox(ask), form.c_str());
    press(ask, IDOK);
    // (The frame's caption no longer starts with "Zolt": it is looked for
    // under the frame already known.)
    ASSERT_TRUE(poll([&] {
        z.doc = FindWindowExA(z.client, nullptr, "xqzdoc", nullptr);
        z.view = progtest::viewOf(z.doc, progtest::kRuntime);
        return z.view && IsWindowVisible(z.view);
    })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(z.frame).rfind("Setup Zolt Form", 0) == 0; })) << windowTextOf(z.frame);
    EXPECT_TRUE(hasId(probe, 9420));   // Finish Setup...
    EXPECT_TRUE(hasId(probe, 9319));   // Reset All
    EXPECT_FALSE(hasId(probe, 9320));  // the frame's own File menu is gone
    // Finished unchanged: it says so, writes nothing, the form closes and
    // the title and menu come back.
    z.post(9420);
    EXPECT_TRUE(z.answerBox("Nothing changed.  Setup is closing.", IDOK)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return z.docs().empty(); })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(z.frame) == title; })) << windowTextOf(z.frame) << " / " << title;
    EXPECT_TRUE(hasId(probe, 9320));
    EXPECT_FALSE(hasId(probe, 9420));
    probe.detach();
    EXPECT_EQ(0u, z.close());
    const Page3 original = page3Of(form);
    EXPECT_EQ(1, original.userObjects);
    EXPECT_FALSE(original.filled);
}

// The set-up object on page 3 as a new user fills it: the form opens at that
// page, the mouse over the object frames it in red and leaving removes the
// frame, a click opens the text in place, the typed text ends with a double
// click, and Finish Setup saves the form as a new file (an empty name is
// refused first); the new file holds the filled object, the original is
// unchanged.
TEST(ZoltSetup, FillsTheSetupObjectAndSavesAsANewFile)
{
    Install in("fsetfill");
    const std::string form = in.file("setup.qz");
    const std::string filled = in.file("filled.qz");
    ASSERT_TRUE(writeSetupForm(form));
    Zolt z(in.exe);
    ASSERT_TRUE(z.start()) << z.openDialogs();
    ASSERT_TRUE(openForSetup(z, form)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(z.frame).rfind("Setup Zolt Form", 0) == 0; })) << windowTextOf(z.frame);

    // Page 3: neither page's box, the object's message in black.
    progtest::Shot page = setupSteady(z.view);
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(page, std::string(dir) + "\\zoltsetup-page3.bmp");
    EXPECT_EQ(0u, setupCountOf(page, kPage1));
    EXPECT_EQ(0u, setupCountOf(page, kPage2));
    // The message inside the page's white (its black border left out).
    const RECT white = progtest::boxOf(page, kSetupWhite);
    const RECT message =
        setupBoxIn(page, kSetupBlack, RECT{white.left + 2, white.top + 2, white.right - 2, white.bottom - 2});
    ASSERT_GT(message.right - message.left, 40) << progtest::screenState(z.view);
    EXPECT_EQ(0u, setupCountOf(page, kSetupRed));
    const POINT mid = {(message.left + message.right) / 2, (message.top + message.bottom) / 2};

    // Hovering frames the object in red around the message: its rectangle,
    // 3 by 1.5 inches at 100 % (288 x 144 pixels); leaving removes it.
    PostMessageA(z.view, WM_MOUSEMOVE, 0, progtest::packedPoint(mid));
    progtest::Shot hover;
    EXPECT_TRUE(poll([&] { return setupCountOf(hover = progtest::grabClient(z.view), kSetupRed) > 400; })) << setupCountOf(hover, kSetupRed);
    const RECT frame = progtest::boxOf(hover, kSetupRed);
    EXPECT_NEAR(288, frame.right - frame.left, 1);
    EXPECT_NEAR(144, frame.bottom - frame.top, 1);
    EXPECT_LT(frame.left, message.left);
    EXPECT_GT(frame.right, message.right);
    EXPECT_LT(frame.top, message.top);
    EXPECT_GT(frame.bottom, message.bottom);
    PostMessageA(z.view, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(poll([&] { return setupCountOf(progtest::grabClient(z.view), kSetupRed) == 0; }));

    // A click opens the text in place; typed, then ended by a double click.
    progtest::postClick(z.view, mid);
    Sleep(300);
    for (const char* p = "Acme"; *p; ++p) PostMessageA(z.view, WM_CHAR, static_cast<WPARAM>(*p), 1);
    progtest::postDoubleClick(z.view, mid);
    Sleep(500);
    // Still in set-up: the filled object is framed again under the mouse,
    // and nothing is left red once the mouse leaves.
    PostMessageA(z.view, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(poll([&] { return setupCountOf(progtest::grabClient(z.view), kSetupRed) == 0; }));
    PostMessageA(z.view, WM_MOUSEMOVE, 0, progtest::packedPoint(mid));
    EXPECT_TRUE(poll([&] { return setupCountOf(progtest::grabClient(z.view), kSetupRed) > 400; }));
    PostMessageA(z.view, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(poll([&] { return setupCountOf(progtest::grabClient(z.view), kSetupRed) == 0; }));

    // Finish Setup: Save As with no name is refused, then the new file.
    z.post(9420);
    HWND fin = z.waitDialog("Finish Setup");
    ASSERT_NE(nullptr, fin) << z.openDialogs();
    PostMessageA(GetDlgItem(fin, 101), BM_CLICK, 0, 0);
    EXPECT_TRUE(poll([&] { return IsWindowVisible(GetDlgItem(fin, 110)) != FALSE; }));
    SetDlgItemTextA(fin, 110, "");
    press(fin, IDOK);
    EXPECT_TRUE(z.answerBox("Please specify a file name to save to.", IDOK)) << z.openDialogs();
    EXPECT_TRUE(IsWindow(fin));
    SetDlgItemTextA(fin, 110, filled.c_str());
    press(fin, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(fin); })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return z.docs().empty(); })) << z.openDialogs();
    EXPECT_EQ(0u, z.close());

    const Page3 saved = page3Of(filled);
    EXPECT_EQ(1, saved.userObjects);
    EXPECT_TRUE(saved.filled);
    EXPECT_NE(std::string::npos, saved.text.find("Acme")) << saved.text;
    EXPECT_FALSE(page3Of(form).filled);
}
