// The attribute commands as an author gives them, on a form the test writes
// whose first page holds one yellow rectangle: Fill > Hatch > Cross from the
// Fill button's popup worked with the keyboard, then red from the colour
// bar's palette into the foreground swatch. Each is undone (the saved page
// records are those of before, byte for byte) and given again (the saved
// records are the expected result); the saved file is read back.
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
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::PageMapping;

const PageRect kRect = {1440, 1440, 4320, 2880};
const int32_t kYellowFill = 0x00FFFF;
const int32_t kRedRef = 0x0000FF;   // cell 13 of the default palette
const int kRedCell = 13;

bool attrWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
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
    obSetRect(rect, &kRect);
    {
        GmLock<ObjRec> r(rect);
        const int32_t wh[2] = {kRect.right - kRect.left, kRect.bottom - kRect.top};
        memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, wh, sizeof wh);
        r->layer = 1;
        r->fillKind = kFillSolid;
        r->fillColor = kYellowFill;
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
std::vector<std::string> savedRecords(const std::string& path)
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

template <class T>
T field(const std::vector<std::string>& records, size_t at)
{
    T v{};
    if (records.size() == 1 && records[0].size() >= at + sizeof v) memcpy(&v, records[0].data() + at, sizeof v);
    return v;
}

struct AttrUser : PageUser {
    AttrUser() : PageUser("attrcmds") {}
    int saves = 0;

    HWND popupWindow() const { return progtest::findTop(pid(), "#32768", nullptr, true); }
    // Saved under new names until the saved records satisfy the check.
    template <class Done>
    std::vector<std::string> saveAfter(const std::string& name, Done done)
    {
        std::vector<std::string> records;
        for (int attempt = 0; attempt < 5; ++attempt) {
            Sleep(attempt ? 600 : 100);
            const std::string path = folder.file((std::to_string(++saves) + name).c_str());
            post(103);
            if (!answerFileDialog("Save As", path)) return {};
            if (!poll([&] { return windowTextOf(activeDoc()).rfind(path, 0) == 0; })) return {};
            records = savedRecords(path);
            if (done(records)) return records;
        }
        return records;
    }
    // The Fill button's popup at the pointer, then Hatch > Cross by the
    // keyboard: up from nothing selects the last item, Hatch; right opens it
    // on Horiz; Cross is the fifth.
    bool hatchCross(std::string* why)
    {
        POINT at;
        GetCursorPos(&at);
        post(530, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        if (!poll([&] { return popupWindow() != nullptr; })) return *why = "no Fill popup", false;
        if (!progtest::typeKeys(frame, "up right down down down down enter")) return *why = "keys", false;
        if (!poll([&] { return popupWindow() == nullptr; })) return *why = "the popup stayed", false;
        return true;
    }
};
}  // namespace

TEST(ProgramAttributes, HatchCrossAndABarColourUndoneAndGivenAgain)
{
    KeptPointer pointer;
    obkRegisterAll();
    AttrUser u;
    ASSERT_TRUE(u.folder.addSample("attr.qz"));
    const std::string fixture = u.folder.file("attr.qz");
    ASSERT_TRUE(attrWriteFixture(fixture));
    const std::vector<std::string> before = savedRecords(fixture);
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
    HWND bar = colourBar(u.frame);
    ASSERT_NE(nullptr, bar);

    // A click selects the rectangle: the bar then shows its yellow fill.
    u.front();
    u.moveAside();
    u.clickAt(m.client((kRect.left + kRect.right) / 2, (kRect.top + kRect.bottom) / 2));
    ASSERT_TRUE(poll([&] { return progtest::pixelAt(bar, 6, 6) == 0xFFFF00u; })) << u.openDialogs();

    // Cross, then Undo (saving ends the undo step, so Undo comes first).
    std::string why;
    ASSERT_TRUE(u.hatchCross(&why)) << why << u.openDialogs();
    Sleep(300);
    u.post(200);
    const std::vector<std::string> undone =
        u.saveAfter("undone.qz", [&](const std::vector<std::string>& r) { return r == before; });
    EXPECT_TRUE(undone == before) << u.failure;

    // Cross again: fill kind 4, cross at 6 points, nothing else changed.
    ASSERT_TRUE(u.hatchCross(&why)) << why << u.openDialogs();
    std::vector<std::string> crossed = before;
    crossed[0][offsetof(ObjRec, fillKind)] = static_cast<char>(kFillHatch);
    crossed[0][offsetof(ObjRec, hatch)] = static_cast<char>(0x64);
    const std::vector<std::string> again = u.saveAfter(
        "cross.qz", [&](const std::vector<std::string>& r) { return field<uint8_t>(r, offsetof(ObjRec, fillKind)) == kFillHatch; });
    EXPECT_TRUE(again == crossed) << "fill kind " << int(field<uint8_t>(again, offsetof(ObjRec, fillKind)))
                                  << ", hatch " << int(field<uint8_t>(again, offsetof(ObjRec, hatch)));

    // Red from the palette into the foreground swatch: the rectangle's fill
    // colour; Undo gives the crossed records back.
    chooseForeground(bar);
    clickCell(bar, kRedCell);
    ASSERT_TRUE(poll([&] { return progtest::pixelAt(bar, 6, 6) == 0xFF0000u; }));
    Sleep(300);
    u.post(200);
    const std::vector<std::string> uncoloured =
        u.saveAfter("uncoloured.qz", [&](const std::vector<std::string>& r) { return r == crossed; });
    EXPECT_TRUE(uncoloured == crossed) << "fill colour " << field<int32_t>(uncoloured, offsetof(ObjRec, fillColor));

    // Red again: only the fill colour differs from the crossed records.
    clickCell(bar, kRedCell);
    std::vector<std::string> red = crossed;
    memcpy(&red[0][offsetof(ObjRec, fillColor)], &kRedRef, sizeof kRedRef);
    const std::vector<std::string> coloured = u.saveAfter(
        "red.qz", [&](const std::vector<std::string>& r) { return field<int32_t>(r, offsetof(ObjRec, fillColor)) == kRedRef; });
    EXPECT_TRUE(coloured == red) << "fill colour " << field<int32_t>(coloured, offsetof(ObjRec, fillColor));
    EXPECT_EQ(0u, u.closeBack());
    // Read back once more after the program has gone: the same records.
    EXPECT_TRUE(savedRecords(u.folder.file((std::to_string(u.saves) + "red.qz").c_str())) == red);
}
