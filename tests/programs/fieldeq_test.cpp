// The Field menu's Equation command, the property sheet's toggle and a
// calendar's font size as a new author meets them, on a form whose first
// page holds an entry field, an equation field and a calendar: Equation on
// the entry field opens nothing; All Properties opens its sheet, the toggle
// (759) closes it and opens it again; Equation on the equation field takes
// "F1*2"; Size... on the calendar sets 18 points in its three bands. The
// saved page holds the equation and the calendar's fonts.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/calobj.h"
#include "formlogic/fldrec.h"
#include "foundation/fnt.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tests/formlogic/fldmake.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

const PageRect kEntry = {1440, 1440, 4320, 1800};
const PageRect kTotal = {1440, 2880, 4320, 3240};
const PageRect kCal = {5040, 1440, 8640, 4320};

bool fieldEqWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    if (!form || !page) {
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    GmHandle entry = makeField(kObtEntry, 1, 0, -240, kEntry, "F1");
    GmHandle total = makeField(kObtEquationField, 1, 0, -240, kTotal, "Total");
    GmHandle cal = gmNewCounted(kObHeaderSize);
    LOGFONTA lf;
    fntMakeLogFontPlain(&lf, "Arial", 10);
    if (!entry || !total || !cal || calCreate(cal, &kCal, &lf) != cal) {
        frmFree(form);
        return false;
    }
    {
        GmLock<ObjRec> r(cal);
        r->layer = 1;
    }
    pgAppendObj(page, entry);
    pgAppendObj(page, total);
    pgAppendObj(page, cal);
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

struct SavedPage {
    std::string equation;
    int16_t totalType = -1;
    int32_t calHeights[3] = {0, 0, 0};
    size_t objects = 0;
};

SavedPage fieldEqSavedPage(const std::string& path)
{
    SavedPage s;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        ++s.objects;
        if (obGetType(h) == kObtEquationField) {
            GmHandle eq = fldGetPropDup(h, kFpEquation);
            if (eq) {
                GmLock<char> t(eq);
                s.equation.assign(t.get(), strnlen(t.get(), gmSize(eq)));
            }
            gmFree(eq);
            GmLock<ObjRec> r(h);
            s.totalType = fldDataOf(r.get())->dataType;
        } else if (obGetType(h) == kObtCalendar) {
            GmLock<ObjRec> r(h);
            const CalData* d = calDataOf(r.get());
            if (d) {
                s.calHeights[0] = d->titleFont.lfHeight;
                s.calHeights[1] = d->dayNameFont.lfHeight;
                s.calHeights[2] = d->dayFont.lfHeight;
            }
        }
    }
    frmFree(form);
    return s;
}

struct EqUser : PageUser {
    EqUser() : PageUser("fieldeq") {}
    bool saveAs(const std::string& path)
    {
        post(103);
        if (!answerFileDialog("Save As", path)) return false;
        return poll([&] { return windowTextOf(activeDoc()).rfind(path, 0) == 0; });
    }
    void toggleSheet() const { PostMessageA(pageView(), WM_COMMAND, 759, 0); }
};

// A click on the object, until the page shows it selected.
void fieldEqSelect(EqUser& u, POINT at)
{
    u.front();
    u.moveAside();
    const Shot before = grabClient(u.pageView());
    u.clickAt(at);
    poll([&] {
        u.front();
        u.moveAside();
        return grabClient(u.pageView()).px != before.px;
    });
}
}  // namespace

TEST(ProgramFieldEquation, EquationSheetToggleAndCalendarSizeAreSaved)
{
    KeptPointer pointer;
    EqUser u;
    ASSERT_TRUE(u.folder.addSample("fields.qz"));
    const std::string fixture = u.folder.file("fields.qz");
    ASSERT_TRUE(fieldEqWriteFixture(fixture));
    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});

    // Equation with the entry field selected opens nothing: the next
    // command's sheet is the only window that comes.
    fieldEqSelect(u, m.client(kEntry.left + 300, kEntry.top + 150));
    u.post(528);
    u.post(527);
    HWND sheet = u.waitDialog("Entry Field Property");
    ASSERT_TRUE(sheet) << u.openDialogs();
    EXPECT_EQ(std::string::npos, u.openDialogs().find("Enter Equation")) << u.openDialogs();
    // The toggle closes the open sheet, then opens it on the selection.
    u.toggleSheet();
    ASSERT_TRUE(poll([&] { return !IsWindow(sheet); })) << u.openDialogs();
    u.toggleSheet();
    sheet = u.waitDialog("Entry Field Property");
    ASSERT_TRUE(sheet) << u.openDialogs();
    u.toggleSheet();
    ASSERT_TRUE(poll([&] { return !IsWindow(sheet); })) << u.openDialogs();

    // Equation on the equation field: "F1*2" typed and confirmed.
    fieldEqSelect(u, m.client(kTotal.left + 300, kTotal.top + 150));
    u.post(528);
    HWND eq = u.waitDialog("Enter Equation");
    ASSERT_TRUE(eq) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(eq, 100), "F1*2"));
    press(eq, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(eq); })) << u.openDialogs();

    // Size... on the calendar: 18 points.
    fieldEqSelect(u, m.client(kCal.left + 1800, kCal.top + 1800));
    u.post(455);
    HWND size = u.waitDialog("Font Size");
    ASSERT_TRUE(size) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(size, 1102), "18"));
    press(size, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(size); })) << u.openDialogs();

    const std::string saved = u.folder.file("saved.qz");
    ASSERT_TRUE(u.saveAs(saved)) << u.failure << u.openDialogs();
    const SavedPage s = fieldEqSavedPage(saved);
    EXPECT_EQ(3u, s.objects);
    EXPECT_EQ("F1*2", s.equation);
    EXPECT_EQ(7, s.totalType);
    EXPECT_EQ(-360, s.calHeights[0]);
    EXPECT_EQ(-360, s.calHeights[1]);
    EXPECT_EQ(-360, s.calHeights[2]);
    EXPECT_EQ(0u, u.closeBack());
}
