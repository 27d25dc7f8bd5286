// The order form in the runtime as a new user meets it: Save Record on the
// untouched form asks for its required fields before anything else, and a
// display-only copy of the form is a report file that right clicks leave
// alone.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "formlogic/fdo.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;

namespace {
// Writes a copy of the order form whose data options make it display-only.
bool writeDisplayCopy(const std::string& from, const std::string& to)
{
    GmHandle form = qzfReadFormNamed(nullptr, from.c_str());
    if (!form) return false;
    FormDataOptions o;
    fdoNew(&o);
    o.flags |= kFdoDisplayCopy;
    GmHandle rec = gmFromBytes(&o, sizeof o);
    const bool set = fdoSet(form, rec) != nullptr;
    gmFree(rec);
    const bool saved = set && qzfSaveForm(nullptr, to.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// A right click with Shift held on an empty spot of the page window; on a
// form that takes entry it offers the scroll-style menu.
void shiftRightClick(HWND view)
{
    const LPARAM at = MAKELPARAM(12, 12);
    PostMessageA(view, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, at);
    PostMessageA(view, WM_RBUTTONUP, MK_SHIFT, at);
}
}  // namespace

TEST(ZoltRecord, SavingTheUntouchedOrderAsksForItsRequiredFieldsFirst)
{
    Install in("order");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    // The form keeps its records in its own database, made beside it as
    // the form opens.
    EXPECT_TRUE(poll([&] { return GetFileAttributesA(in.file("order.xdb").c_str()) != INVALID_FILE_ATTRIBUTES; }))
        << z.openDialogs();
    const std::string question =
        "You have 2 fields that must be filled. Go to the first unfilled field now?\r\n"
        "You can use F4 to tab into the next required field.";
    ASSERT_TRUE(z.pressCtrl('S'));
    EXPECT_TRUE(z.answerBox(question, IDCANCEL)) << z.openDialogs();
    // The save stopped there: Save Record again asks the same question, and
    // no database question came in between.
    ASSERT_TRUE(z.pressCtrl('S'));
    HWND again = z.waitBox(question);
    EXPECT_TRUE(again) << z.openDialogs();
    EXPECT_EQ(std::string::npos, z.openDialogs().find("You have not select a database")) << z.openDialogs();
    if (again) press(again, IDCANCEL);
    EXPECT_EQ(0u, z.close());
}

TEST(ZoltRecord, DisplayOnlyCopyIsAReportThatIgnoresRightClicks)
{
    Install in("report");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    ASSERT_TRUE(writeDisplayCopy(in.file("order.qz"), in.file("report.qz")));
    // The form itself takes entry: the click offers its menu.
    {
        Zolt z(in.exe);
        ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
        EXPECT_EQ(std::string::npos, windowTextOf(z.doc).find("Report File: "));
        shiftRightClick(z.view);
        HWND menu = nullptr;
        EXPECT_TRUE(poll([&] { return (menu = z.popupMenu()) != nullptr; })) << "no menu";
        if (menu) PostMessageA(z.frame, WM_CANCELMODE, 0, 0);
        EXPECT_TRUE(poll([&] { return z.popupMenu() == nullptr; }));
        EXPECT_EQ(0u, z.close());
    }
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("report.qz"))) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("Report File: ") == 0; })) << windowTextOf(z.doc);
    shiftRightClick(z.view);
    // Save Record, posted behind the click, asks its question only once the
    // click has been handled: by then no menu has come up.
    z.post(9105);
    HWND box = z.waitBox("You have not select a database to save to yet. Select (or create a new) database now?");
    EXPECT_TRUE(box) << z.openDialogs();
    EXPECT_EQ(nullptr, z.popupMenu());
    if (box) press(box, IDCANCEL);
    EXPECT_EQ(0u, z.close());
}
