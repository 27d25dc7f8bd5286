// The context menus of the design program as an author meets them, on a
// form whose first page holds one rectangle: a right click on the
// selected rectangle shows the "Object" popup (read back from inside the
// program); the Fill button's popup, worked with the keyboard, sets
// "Hatch" > "Cross"; Undo saves the page records of before byte for byte,
// and Cross again saves them with only the fill kind and hatch changed.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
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
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;

const PageRect kCtxMenusRect = {1440, 1440, 4320, 2880};
using Items = std::vector<progtest::MenuItem>;

bool ctxMenusWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    // A rectangle: the header and its type data, the width and the height.
    const int32_t size = kObHeaderSize + 8;
    GmHandle rect = gmReAlloc(nullptr, size);
    if (!form || !page || !rect) {
        gmFree(rect);
        frmFree(form);
        return false;
    }
    obInitPlainHdr(rect, kObtRectangle);
    {
        GmLock<ObjRec> r(rect);
        r->length = size;
    }
    obSetRect(rect, &kCtxMenusRect);
    {
        GmLock<ObjRec> r(rect);
        const int32_t wh[2] = {kCtxMenusRect.right - kCtxMenusRect.left, kCtxMenusRect.bottom - kCtxMenusRect.top};
        memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, wh, sizeof wh);
        r->layer = 1;
        r->fillKind = kFillSolid;
        r->fillColor = 0x00FFFF;
        r->lineColor = 0;
        r->lineWidth = 15;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    pgAppendObj(page, rect);
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// The bytes of the first page's records, in page order.
std::vector<std::string> ctxMenusSavedRecords(const std::string& path)
{
    std::vector<std::string> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (r) out.emplace_back(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
    }
    frmFree(form);
    return out;
}

int fillKindOf(const std::vector<std::string>& records)
{
    if (records.size() != 1 || records[0].size() < sizeof(ObjRec)) return -1;
    return static_cast<unsigned char>(records[0][offsetof(ObjRec, fillKind)]);
}

int hatchOf(const std::vector<std::string>& records)
{
    if (records.size() != 1 || records[0].size() < sizeof(ObjRec)) return -1;
    return static_cast<unsigned char>(records[0][offsetof(ObjRec, hatch)]);
}

Items itemsUnder(const std::string& report, const std::string& path)
{
    Items out;
    for (const progtest::MenuItem& m : progtest::parseMenu(report)) {
        if (m.path.compare(0, path.size() + 1, path + ".") != 0) continue;
        if (m.path.find('.', path.size() + 1) != std::string::npos) continue;
        out.push_back(m);
    }
    return out;
}

std::vector<int> idsOf(const Items& items)
{
    std::vector<int> out;
    for (const progtest::MenuItem& m : items) out.push_back(m.id);
    return out;
}

struct CtxUser : PageUser {
    CtxUser() : PageUser("ctxmenus") {}
    progtest::Probe probe;
    std::string fillSeen;

    HWND popupWindow() const { return progtest::findTop(pid(), "#32768", nullptr, true); }
    // The items of the popup menu shown now, read from inside the program.
    Items shownPopup()
    {
        Items out;
        poll([&] {
            out = itemsUnder(probe.shownReport(), "o0");
            return !out.empty();
        });
        return out;
    }
    bool closeMenus()
    {
        return poll([&] {
            if (!popupWindow()) return true;
            progtest::typeKeys(frame, "esc");
            Sleep(200);
            return !popupWindow();
        });
    }
    // Saved under new names until the saved records satisfy the check.
    template <class Done>
    std::vector<std::string> saveAfter(const std::string& name, Done done)
    {
        std::vector<std::string> records;
        for (int attempt = 0; attempt < 5; ++attempt) {
            Sleep(attempt ? 600 : 100);
            const std::string path = folder.file((std::to_string(attempt) + name).c_str());
            post(103);
            if (!answerFileDialog("Save As", path)) return {};
            if (!poll([&] { return windowTextOf(activeDoc()).rfind(path, 0) == 0; })) return {};
            records = ctxMenusSavedRecords(path);
            if (done(records)) return records;
        }
        return records;
    }
    // Fill button's popup at the button, then Hatch > Cross by the keyboard.
    bool hatchCross(std::string* why)
    {
        // A popup can close before its keys come (the frame losing the focus
        // for a moment on a busy screen): the keys go into the popup itself,
        // so they never reach the page and move the rectangle, and a popup
        // found gone before Cross is chosen is opened again. Enter goes only
        // once the menu shows Cross marked: keys the menu never took cannot
        // pass for a choice.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!openFill(why)) return false;
            // Up from nothing marks the last item, Hatch; Right opens it on
            // Horiz; Cross is the fifth.
            if (progtest::postKeys(popupWindow(), "up right down down down down") && crossMarked(why)) {
                if (!progtest::postKeys(popupWindow(), "enter"))
                    return *why = "the Fill popup closed with Cross marked, before Enter", false;
                if (!poll([&] { return !popupWindow(); })) return *why = "the Fill popup stayed after Enter", false;
                return true;
            }
            if (popupWindow()) return false;
            *why = "the Fill popup closed before its keys";
        }
        return false;
    }
    // True once the open menus show Cross (539) marked; false when they
    // close first, or show another item marked for good (what they show
    // then is in *why).
    bool crossMarked(std::string* why)
    {
        std::string shown;
        const bool marked = poll([&] {
            if (!popupWindow()) return true;
            shown.clear();
            for (const progtest::MenuItem& m : progtest::parseMenu(probe.shownReport()))
                if (m.marked) {
                    if (m.id == 539) return true;
                    shown += " " + m.path + ":" + std::to_string(m.id);
                }
            return false;
        });
        if (!popupWindow()) return false;
        if (!marked) *why = "the menus show marked:" + (shown.empty() ? std::string(" nothing") : shown);
        return marked;
    }
    // The Fill button's popup, open: its items checked.
    bool openFill(std::string* why)
    {
        // The frame active first, as when the user clicks its button: bringing
        // it forward while the popup is open would close the popup.
        front();
        if (!poll([&] { return GetForegroundWindow() == frame; }, 5000)) return *why = "the frame not in front", false;
        POINT at;
        GetCursorPos(&at);
        post(530, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        if (!poll([&] { return popupWindow() != nullptr; })) return *why = "no Fill popup", false;
        const Items fill = shownPopup();
        if (idsOf(fill) != std::vector<int>{531, 532, 533, 534, -1}) return *why = "not the Fill popup", false;
        // What the popup showed, for a failure's message: the checked item is
        // the selection's fill kind, or the page's default with nothing selected.
        fillSeen = "Fill popup:";
        for (const progtest::MenuItem& m : fill)
            fillSeen += " " + std::to_string(m.id) + (m.checked ? "(checked)" : "") + (m.grey ? "(grey)" : "");
        return true;
    }
};
}  // namespace

TEST(ProgramContextMenus, TheObjectPopupAndHatchCrossFromTheFillButtonWithUndo)
{
    KeptPointer pointer;
    obkRegisterAll();
    CtxUser u;
    ASSERT_TRUE(u.folder.addSample("ctx.qz"));
    const std::string fixture = u.folder.file("ctx.qz");
    ASSERT_TRUE(ctxMenusWriteFixture(fixture));
    const std::vector<std::string> before = ctxMenusSavedRecords(fixture);
    ASSERT_EQ(1u, before.size());
    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});
    const POINT onRect =
        m.client((kCtxMenusRect.left + kCtxMenusRect.right) / 2, (kCtxMenusRect.top + kCtxMenusRect.bottom) / 2);
    ASSERT_TRUE(u.probe.attach(u.frame));

    // A click selects the rectangle; the right click on it shows "Object".
    u.front();
    u.moveAside();
    u.clickAt(onRect);
    // (A right click on an object that is not yet the selection only
    // selects it: clicked again until the popup shows.)
    ASSERT_TRUE(poll([&] {
        if (u.popupWindow()) return true;
        PostMessageA(u.pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(onRect));
        PostMessageA(u.pageView(), WM_RBUTTONDOWN, MK_RBUTTON, progtest::packedPoint(onRect));
        PostMessageA(u.pageView(), WM_RBUTTONUP, 0, progtest::packedPoint(onRect));
        for (int k = 0; k < 30 && !u.popupWindow(); ++k) Sleep(50);
        return u.popupWindow() != nullptr;
    })) << u.openDialogs();
    const Items object = u.shownPopup();
    EXPECT_EQ((std::vector<int>{200, 201, 202, 205, 406}), idsOf(object));
    ASSERT_EQ(5u, object.size());
    EXPECT_EQ("&Undo", object[0].text);
    EXPECT_TRUE(object[0].grey);   // nothing to undo yet
    EXPECT_EQ("Send to &Back", object[4].text);
    ASSERT_TRUE(u.closeMenus());

    // Fill > Hatch > Cross, then Undo (saving ends the undo step, so Undo
    // comes first): the records of before, byte for byte.
    std::string why;
    ASSERT_TRUE(u.hatchCross(&why)) << why << u.openDialogs();
    ASSERT_TRUE(poll([&] { return !u.popupWindow(); })) << u.openDialogs();
    Sleep(300);
    u.post(200);
    const std::vector<std::string> undone =
        u.saveAfter("undone.qz", [&](const std::vector<std::string>& r) { return r == before; });
    EXPECT_TRUE(undone == before) << "fill kind " << fillKindOf(undone) << u.failure;

    // Cross again: the rectangle's record with fill kind 4 and the cross
    // style at 6 points, nothing else changed.
    ASSERT_TRUE(u.hatchCross(&why)) << why << u.openDialogs();
    std::vector<std::string> crossed = before;
    crossed[0][offsetof(ObjRec, fillKind)] = static_cast<char>(kFillHatch);
    crossed[0][offsetof(ObjRec, hatch)] = static_cast<char>(0x64);
    const std::vector<std::string> again =
        u.saveAfter("cross.qz", [&](const std::vector<std::string>& r) { return fillKindOf(r) == kFillHatch; });
    EXPECT_EQ(kFillHatch, fillKindOf(again))
        << u.failure << u.openDialogs() << u.fillSeen << (again == before ? "; the record as before" : "; the record changed");
    EXPECT_EQ(0x64, hatchOf(again));
    EXPECT_TRUE(again == crossed);
    // The page shows the cross: white gaps between yellow lines inside.
    const POINT a = m.client(kCtxMenusRect.left + 60, kCtxMenusRect.top + 60),
                b = m.client(kCtxMenusRect.right - 60, kCtxMenusRect.bottom - 60);
    progtest::Shot shot;
    int white = 0, yellow = 0;
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        shot = grabClient(u.pageView());
        white = yellow = 0;
        for (int y = a.y; y < b.y && y < shot.h; ++y)
            for (int x = a.x; x < b.x && x < shot.w; ++x) {
                const uint32_t c = shot.at(x, y);
                white += c == 0xFFFFFF;
                yellow += c == 0xFFFF00;
            }
        return white > 0 && yellow > 0;
    })) << white << " white, " << yellow << " yellow";
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shot, std::string(dir) + "\\ctxmenus.bmp");
    EXPECT_EQ(0u, u.closeBack());
}
