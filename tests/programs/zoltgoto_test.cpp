// Going to a page and reading the form's author in the runtime, as a new
// user does on the order form: Go > Select Page is offered, lists the three
// pages with the first chosen, and OK on Summary turns to page 2 of 3;
// Help > Document Author (typed on the keyboard) says there is no
// information on the author; on a copy of the form whose author wrote a
// text, the "About Form Author" box shows it.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "fillin/ibmodelhooks.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "store/uobkinds.h"
#include "tables/tbkinds.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"
#include "workspace/wsmodelhooks.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
const int kGotoCmdSelectPage = 626, kCmdAuthor = 810, kPageList = 102, kAuthorText = 100;
const char kAuthor[] = "Order Desk, Quillvane Traders";

// A copy of the form whose author text is set, written with the runtime's
// own libraries in this process.
bool writeWithAuthor(const std::string& from, const std::string& to, const char* author)
{
    static const bool kinds = (obkRegisterAll(), uobRegisterKind(), wsRegisterModelHooks(),
                               ibRegisterModelHooks(), true);
    (void)kinds;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, from.c_str(), 0, &page);
    if (!form) return false;
    GmHandle text = gmFromStr(author);
    const bool set = frmSetAuthor(form, text) != nullptr;
    gmFree(text);
    const bool saved = set && qzfSaveForm(nullptr, to.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// The menu item as the probe sees it offered: "" when it is, else why not.
std::string offered(const Zolt& z, int id, const std::string& text)
{
    progtest::Probe probe;
    if (!probe.attach(z.frame)) return "no probe";
    const progtest::MenuItem m = progtest::itemOf(probe, id);
    if (m.id != id) return "no item " + std::to_string(id);
    if (m.grey) return m.text + " is grey";
    if (m.text != text) return "the item reads " + m.text;
    return "";
}

// Asked in wide characters: the text crosses to this process as such.
std::string listItem(HWND list, int i)
{
    wchar_t text[128] = L"";
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    std::string out;
    for (const wchar_t* c = text; *c; ++c) out += static_cast<char>(*c);
    return out;
}
}  // namespace

TEST(ZoltGoTo, SelectPageTurnsAndDocumentAuthorShowsTheText)
{
    Install in("zoltgoto");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    EXPECT_EQ("", offered(z, kGotoCmdSelectPage, "&Select Page..."));
    EXPECT_EQ("", offered(z, kCmdAuthor, "&Document Author..."));

    // Go > Select Page: the three pages, the current one chosen; Summary.
    z.post(kGotoCmdSelectPage);
    HWND dlg = z.waitDialog("Select Page");
    ASSERT_TRUE(dlg) << z.openDialogs();
    HWND list = GetDlgItem(dlg, kPageList);
    ASSERT_EQ(3, SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ("1. Order", listItem(list, 0));
    EXPECT_EQ("2. Summary", listItem(list, 1));
    EXPECT_EQ("3. Report", listItem(list, 2));
    EXPECT_EQ(0, SendMessageA(list, LB_GETCURSEL, 0, 0));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    press(dlg, IDOK);
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("Page 2 of 3") != std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();

    // Help > Document Author on the keyboard: the form has no author text.
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+h d"));
    EXPECT_TRUE(z.answerBox("No information on the author", IDOK)) << z.openDialogs();
    EXPECT_EQ(0u, z.close());

    // A form whose author wrote a text shows it in the author box.
    ASSERT_TRUE(writeWithAuthor(in.file("order.qz"), in.file("signed.qz"), kAuthor));
    Zolt s(in.exe);
    ASSERT_TRUE(s.open(in.file("signed.qz"))) << s.openDialogs();
    mouseAside(s);
    ASSERT_TRUE(progtest::typeKeys(s.frame, "alt+h d"));
    HWND box = s.waitDialog("About Form Author");
    ASSERT_TRUE(box) << s.openDialogs();
    EXPECT_EQ(kAuthor, progtest::controlText(GetDlgItem(box, kAuthorText)));
    press(box, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(box); }));
    EXPECT_EQ(0u, s.close());
}
