// The animated library control as a developer meets it in qzedit: with
// "aooctest.olb" (a red, a green and a blue square) beside the program,
// developer command 861 opens "OLB Animation test"; its control stands on
// the red square, Continue runs it on through green, blue and red again
// every half second, Reset stops it on red, Restart runs it from red again
// and Halt stops it after one more entry.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "model/obdata.h"
#include "model/obj.h"
#include "model/obmake.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "store/olb.h"
#include "tests/programs/freshdesign.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

namespace {
using progtest::poll;

const uint32_t kAoocRed = 0xFF0000, kAoocGreen = 0x00A000, kAoocBlue = 0x0000FF;

// Three filled inch squares, red, green and blue, in this order.
bool makeLibrary(const std::string& path)
{
    GmHandle lib = olbNewLib(nullptr, kOlbKind, nullptr, "OLB", "Quillvane Object Lib (*.olb)\0*.olb\0", "olb",
                             path.c_str());
    bool ok = olbCreateFile(nullptr, lib, path.c_str()) == 1;
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    for (int i = 0; ok && i < 3; ++i) {
        const PagePoint pts[2] = {{0, 0}, {1440, 1440}};
        GmHandle obj = obMakeObj(nullptr, kObtRectangle, pts, 2);
        if (!obj) break;
        {
            GmLock<ObjRec> r(obj);
            obDataSetI32(r.get(), 0, r->width);
            obDataSetI32(r.get(), 4, r->height);
            r->fillKind = 1;
            r->fillColor = r->lineColor = static_cast<int32_t>(colours[i]);
        }
        GmHandle packed = obPackTree(obj);
        ok = packed && olbSaveFile(nullptr, lib, packed, ("Square" + std::to_string(i)).c_str(), false) == 1;
        gmFree(packed);
        obFreeTree(obj);
    }
    olbFreeLib(lib);
    return ok;
}

// The colour at the middle of the control.
uint32_t middle(HWND control)
{
    RECT c;
    GetClientRect(control, &c);
    return progtest::pixelAt(control, c.right / 2, c.bottom / 2);
}

// Presses a button and returns once the dialog has handled it.
bool pressNow(HWND dlg, int id)
{
    DWORD_PTR r = 0;
    return SendMessageTimeoutA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)), SMTO_ABORTIFHUNG, 5000, &r) != 0;
}

std::string hex(uint32_t v)
{
    char s[16];
    snprintf(s, sizeof s, "%06X", v);
    return s;
}
}  // namespace

TEST(ProgramAnimatedLibrary, DeveloperCommandOpensTheTestAndItsButtonsDriveTheControl)
{
    freshdesign::FreshDesign u("aooc");
    ASSERT_NE(u.frame, nullptr);
    ASSERT_TRUE(makeLibrary(u.folder.file("aooctest.olb")));
    u.post(861);
    HWND dlg = u.waitDialog("OLB Animation test");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    HWND control = GetDlgItem(dlg, 200);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ("aooc", progtest::className(control));

    // Halted on the first entry.
    EXPECT_TRUE(poll([&] { return middle(control) == kAoocRed; })) << hex(middle(control));
    // Continue: each tick shows the next entry, round to the first.
    progtest::press(dlg, 103);
    for (uint32_t want : {kAoocGreen, kAoocBlue, kAoocRed, kAoocGreen})
        EXPECT_TRUE(poll([&] { return middle(control) == want; })) << hex(want) << " " << hex(middle(control));
    // Reset: the first entry, and it stays there (a tick is half a second).
    ASSERT_TRUE(pressNow(dlg, 102));
    EXPECT_TRUE(poll([&] { return middle(control) == kAoocRed; })) << hex(middle(control));
    EXPECT_FALSE(poll([&] { return middle(control) != kAoocRed; }, 1500));
    // Restart runs on from the first entry.
    progtest::press(dlg, 104);
    EXPECT_TRUE(poll([&] { return middle(control) == kAoocGreen; })) << hex(middle(control));
    // Halt, pressed while green shows: the entry after it (blue, already
    // stepped to) comes with the next tick, and there it stands.
    ASSERT_TRUE(pressNow(dlg, 101));
    EXPECT_TRUE(poll([&] { return middle(control) == kAoocBlue; })) << hex(middle(control));
    EXPECT_FALSE(poll([&] { return middle(control) != kAoocBlue; }, 1500)) << hex(middle(control));
    progtest::press(dlg, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(dlg); }));
}
