// Spelling in the runtime as a new user meets it: on the order form
// "I recieve teh letter" is typed into Customer and Text > Spell > Check
// Spelling chosen with a click on the menu bar and the menu's keys. The
// Spell Check dialog shows "recieve" with "receive" first; Replace; then
// "teh", "the" typed and Replace All; "Spell check completed". Customer
// shows the corrected text, the record is saved under a name, and the
// database holds "I receive the letter". The program folder holds the
// American word list the build made.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/progprobe.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

namespace {
const RECT kSpellCustomer = {2160, 720, 7200, 1200};

// A real left click at the screen point.
void clickScreen(POINT at) { progtest::clickScreenAt(at); }

// Opens the bar's popup whose first item is that id with a real click on
// its entry; false when it did not open.
bool openBarMenu(const Zolt& z, progtest::Probe& probe, int firstId)
{
    const std::string report = probe.shownReport();
    int pos = -1;
    for (const progtest::MenuItem& m : progtest::parseMenu(report)) {
        const size_t dot = m.path.find('.', 2);
        if (m.id == firstId && dot != std::string::npos && m.path.substr(dot) == ".0") pos = atoi(m.path.c_str() + 2);
    }
    RECT box = {};
    if (pos < 0 || !progtest::barBox(report, pos, &box)) return false;
    SetForegroundWindow(z.frame);
    clickScreen(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    return poll([&] { return z.popupMenu() != nullptr; });
}

std::string spellControlText(HWND w) { return progtest::controlText(w); }

bool spellSetText(HWND w, const std::string& text)
{
    DWORD_PTR got = 0;
    return w && SendMessageTimeoutA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                                    &got) &&
           got;
}
}  // namespace

TEST(ZoltSpelling, SpellMenuCorrectsTheTypedFieldAndTheRecordKeepsIt)
{
    Install in("zoltspell");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    ASSERT_TRUE(writeDatabase(in.file("order.qz"), in.file("order.xdb"), {}, nullptr));
    ASSERT_TRUE(CreateDirectoryA(in.file("lex").c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(in.copyIn(progtest::builtFile("lex\\en_us.qzl"), "lex\\en_us.qzl")) << "no American word list built";
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";

    // Customer opened with a click and typed into.
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(progtest::typeKeys(z.frame, "shift+i space r e c i e v e space t e h space l e t t e r"));
    EXPECT_TRUE(comesToShow(z, l, kSpellCustomer, "I recieve teh letter"));

    // Text > Spell > Check Spelling: a click on the bar, then the menu's keys.
    progtest::Probe probe;
    ASSERT_TRUE(probe.attach(z.frame));
    ASSERT_TRUE(openBarMenu(z, probe, 460)) << "no Text menu opened" << z.openDialogs();
    probe.detach();
    ASSERT_TRUE(progtest::typeHere("l c"));
    HWND dlg = z.waitDialog("Spell Check");
    ASSERT_NE(nullptr, dlg) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return spellControlText(GetDlgItem(dlg, 100)) == "recieve"; })) << z.openDialogs();
    EXPECT_EQ("receive", spellControlText(GetDlgItem(dlg, 101)));
    // The first suggestion, read in wide characters across the processes.
    wchar_t first[64] = L"";
    ASSERT_GT(SendMessageW(GetDlgItem(dlg, 102), LB_GETCOUNT, 0, 0), 0);
    SendMessageW(GetDlgItem(dlg, 102), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(L"receive", first);
    press(dlg, 103);

    // "teh": "the" typed over the proposal, Replace All.
    ASSERT_TRUE(poll([&] { return spellControlText(GetDlgItem(dlg, 100)) == "teh"; })) << z.openDialogs();
    ASSERT_TRUE(spellSetText(GetDlgItem(dlg, 101), "the"));
    press(dlg, 104);
    EXPECT_TRUE(z.answerBox("Spell check completed", IDOK)) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kSpellCustomer, "I receive the letter"));

    // Qty is required too; then the record is saved under a name.
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "tab", "Qty")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "2 tab", "Price")) << messageLine(z) << z.openDialogs();
    // The form keeps its records in its own database: the one question is
    // the record's name.
    ASSERT_TRUE(z.pressCtrl('S'));
    HWND ask = z.waitDialog("Save Record As");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    SetDlgItemTextA(ask, 105, "First");
    press(ask, IDOK);
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=First]") != std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
    EXPECT_EQ("I receive the letter", storedText(in.file("order.qz"), in.file("order.xdb"), "First", "Customer"));
}
