// File > Import as an author uses it on a new form: the common dialog
// answered by typing a path brings in the sample's PNG (centred in the
// window), a text file and the second page of the sample form (its page
// chosen in "Select Page"); Ctrl+Z takes the page back in one step. Saved,
// the form holds the picture and the text, and the runtime paints the
// picture.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

const uint32_t kLinkGreen = 0x28C828;   // the sample PNG, one colour

size_t differing(const Shot& a, const Shot& b)
{
    if (a.px.size() != b.px.size()) return SIZE_MAX;
    size_t n = 0;
    for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
    return n;
}

// The types of the first page's objects of a saved form.
std::vector<int> savedTypes(const std::string& path)
{
    std::vector<int> types;
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    if (!form) return types;
    GmHandle page = qzfReadPageOf(nullptr, path.c_str(), frmGetPgd(form), 0);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) types.push_back(obGetType(h));
    pgFree(page);
    frmFree(form);
    return types;
}

void saveShot(const Shot& s, const char* name)
{
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(s, std::string(dir) + "\\" + name);
}
}  // namespace

TEST(ProgramPicImport, PictureTextAndPageComeInAndTheRuntimeShowsThem)
{
    PageUser u("picimport");
    ASSERT_TRUE(u.folder.addSample());
    const std::string png = u.folder.file("sample-link.png");
    const std::string text = u.folder.file("note.txt");
    {
        std::ofstream f(text, std::ios::binary);
        f << "Imported words WWWW MMMM";
    }
    ASSERT_TRUE(u.start()) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;

    // The picture: centred in the window.
    u.post(104);
    ASSERT_TRUE(u.answerFileDialog("Import", png)) << u.failure;
    RECT box = {};
    Shot s;
    ASSERT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        s = grabClient(u.pageView());
        return progtest::boxOf(s, kLinkGreen, 0, &box) && box.right - box.left > 10;
    })) << u.openDialogs();
    EXPECT_NEAR((box.left + box.right) / 2.0, s.w / 2.0, 3.0);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, s.h / 2.0, 3.0);

    // The text file: the new text object takes the selection from the
    // picture (its handles go, the text's appear).
    const Shot beforeText = s;
    u.post(104);
    ASSERT_TRUE(u.answerFileDialog("Import", text)) << u.failure;
    ASSERT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        s = grabClient(u.pageView());
        const size_t changed = differing(s, beforeText);
        return changed > 100 && changed != SIZE_MAX;
    })) << u.openDialogs();
    saveShot(s, "picimport-text.bmp");
    Sleep(500);
    u.moveAside();
    const Shot beforePage = grabClient(u.pageView());

    // The sample's second page, chosen by name.
    u.post(104);
    ASSERT_TRUE(u.answerFileDialog("Import", u.folder.file("sample.qz"))) << u.failure;
    HWND chooser = u.waitDialog("Select Page");
    ASSERT_NE(chooser, nullptr) << u.openDialogs();
    SendDlgItemMessageA(chooser, 102, LB_SETCURSEL, 1, 0);
    progtest::press(chooser, IDOK);
    size_t merged = 0;
    ASSERT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        s = grabClient(u.pageView());
        merged = differing(s, beforePage);
        return merged > 200 && merged != SIZE_MAX;
    })) << merged << u.openDialogs();
    Sleep(500);
    u.moveAside();
    merged = differing(grabClient(u.pageView()), beforePage);
    saveShot(grabClient(u.pageView()), "picimport-merged.bmp");

    // Ctrl+Z: the whole page goes again in one step.
    bool typed = false;
    size_t left = SIZE_MAX;
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(u.frame, "ctrl+z");
        u.moveAside();
        s = grabClient(u.pageView());
        left = differing(s, beforePage);
        return typed && left < merged / 10;
    })) << "typed " << typed << ", " << left << " of " << merged << " pixels still differ";
    EXPECT_TRUE(progtest::boxOf(s, kLinkGreen, 0, &box));
    saveShot(s, "picimport-design.bmp");

    // Saved: the picture and the text are in the file.
    const std::string saved = u.folder.file("imported.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", saved)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(saved, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.close());
    EXPECT_EQ(savedTypes(saved), (std::vector<int>{kObtBitmap, kObtText}));

    // The runtime paints the picture.
    zoltuser::Install in("picimportrt");
    ASSERT_TRUE(in.copyIn(saved, "imported.qz"));
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("imported.qz"))) << z.openDialogs();
    Shot run;
    EXPECT_TRUE(poll([&] {
        run = grabClient(z.view);
        return progtest::boxOf(run, kLinkGreen, 0, &box) && box.right - box.left > 10;
    }, 2 * progtest::kPatience));
    saveShot(run, "picimport-zolt.bmp");
    EXPECT_EQ(0u, z.close());
}
