// Command scripts in the real runtime window: a copy of the order form whose
// Customer field carries exit commands. Leaving Customer with Tab runs them:
// a word the command language does not know is reported in an error box and
// the script goes on to turn the page, unless the failing line says "-EIFF",
// which stops the script there. In developer mode the command window runs a
// typed "exit", and the program ends.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "model/frm.h"
#include "model/pfile.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
const char kUnknownCommand[] = "Can not recognized the command:";

// The message box of the program whose text reports the word as an unknown
// command: the report's text, then the word after it.
HWND waitUnknownCommandBox(const Zolt& z, const std::string& word)
{
    return z.waitDialogWhere([&](HWND d) {
        for (HWND c : progtest::childrenOf(d)) {
            const std::string t = windowTextOf(c);
            const size_t at = t.find(kUnknownCommand);
            if (at != std::string::npos && t.find(word, at + sizeof kUnknownCommand - 1) != std::string::npos)
                return true;
        }
        return false;
    });
}

// Answers the box with OK and waits until it is gone.
bool answered(HWND box)
{
    if (!box) return false;
    press(box, IDOK);
    return poll([&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

// Every message posted to the program before this call has been taken off
// its queue: the probe's answer to a request posted now has come back. A box
// those messages opened is up by then (its own loop answers the probe).
bool scriptSettled(const Zolt& z)
{
    progtest::Probe probe;
    return probe.attach(z.frame) && !probe.report(1).empty();
}

bool titleShows(const Zolt& z, const std::string& part) { return windowTextOf(z.doc).find(part) != std::string::npos; }

// Stores a number setting as the programs read it (REG_DWORD).
void setNumberSetting(const char* name, DWORD value, const char* key)
{
    HKEY k;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0) return;
    RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(k);
}

// The developer's command window under the frame's tool bar: a dialog child
// of the frame holding the edit 100.
HWND scriptCommandWindow(const Zolt& z)
{
    for (HWND c = GetWindow(z.frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (progtest::className(c) == "#32770" && GetDlgItem(c, 100) && IsWindowVisible(c)) return c;
    return nullptr;
}

// The window that has the keyboard focus in the program's thread.
HWND focusOf(const Zolt& z)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(z.frame, nullptr), &info) ? info.hwndFocus : nullptr;
}
}  // namespace

TEST(ZoltScript, CopyOfTheOrderFormCarriesCustomersExitCommands)
{
    Install in("scriptcopy");
    const struct {
        const char* commands;
    } cases[] = {{"nosuch\r\nnextpage"}, {"nosuch -EIFF\r\nnextpage"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        ASSERT_TRUE(zoltdb::writeExitCommands(sampleFile("order.qz"), in.file("order.qz"), "Customer", c.commands));
        EXPECT_EQ(c.commands, zoltdb::exitCommandsOf(in.file("order.qz"), "Customer"));
        // The other fields are as they were, the other pages are still there.
        EXPECT_EQ("<none>", zoltdb::exitCommandsOf(in.file("order.qz"), "Qty"));
        EXPECT_EQ("<none>", zoltdb::exitCommandsOf(sampleFile("order.qz"), "Customer"));
        GmHandle form = qzfReadFormNamed(nullptr, in.file("order.qz").c_str());
        EXPECT_EQ(3, frmGetPageCount(form));   // Order, Summary and Report
        frmFree(form);
    }
    EXPECT_FALSE(zoltdb::writeExitCommands(sampleFile("order.qz"), in.file("none.qz"), "NoSuchField", "nextpage"));
}

namespace {
// Tab out of Customer runs its exit commands: the unknown word's error box
// first; then either the page turns (the script went on to "nextpage") or,
// with "-EIFF" on the failing line, the script stopped there and the focus
// moves on to Qty on the first page.
struct LeaveCase {
    const char* commands;
    bool turns;
};

void leaveCustomer(const LeaveCase& c, const std::string& tag)
{
    Install in(tag);
    ASSERT_TRUE(zoltdb::writeExitCommands(sampleFile("order.qz"), in.file("order.qz"), "Customer", c.commands));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return titleShows(z, " - Page 1 of 3 "); })) << windowTextOf(z.doc);
    mouseAside(z);
    // The page opens with Customer entered; a letter, and Tab leaves it.
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    bool typed = false;
    ASSERT_TRUE(poll([&] { return typed || (typed = progtest::typeKeys(z.frame, "shift+a tab")); }));
    HWND box = waitUnknownCommandBox(z, "nosuch");
    ASSERT_TRUE(box) << z.openDialogs() << windowTextOf(z.doc);
    EXPECT_TRUE(answered(box)) << z.openDialogs();
    if (c.turns) {
        // The page turns; a box that came up instead is told below.
        poll([&] { return titleShows(z, " - Page 2 of 3 ") || !dialogsOf(z.pid()).empty(); });
    } else {
        // The script has ended once the focus moved on: the page has not
        // turned.
        EXPECT_TRUE(poll([&] { return messageLine(z) == "Qty"; })) << messageLine(z) << z.openDialogs();
    }
    // Nothing more was asked for: the page is where it turned (or stayed),
    // and no box is up.
    ASSERT_TRUE(scriptSettled(z));
    EXPECT_TRUE(titleShows(z, c.turns ? " - Page 2 of 3 " : " - Page 1 of 3 ")) << windowTextOf(z.doc);
    EXPECT_EQ("(no dialog)", z.openDialogs());
    z.end();
}
}  // namespace

TEST(ZoltScript, UnknownCommandIsReportedAndTheScriptGoesOnToTurnThePage)
{
    leaveCustomer({"nosuch\r\nnextpage", true}, "scriptgoes");
}

TEST(ZoltScript, EiffStopsTheScriptAtTheFailingLine)
{
    leaveCustomer({"nosuch -EIFF\r\nnextpage", false}, "scripteiff");
}

TEST(ZoltScript, CommandWindowRunsExitInDeveloperMode)
{
    progtest::KeptValue kept("DeveloperMode", progtest::kRuntimeSettingsKey);
    setNumberSetting("DeveloperMode", 1, progtest::kRuntimeSettingsKey);
    Install in("scriptexit");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    // Developer mode offers the command window in the menus.
    {
        progtest::Probe probe;
        ASSERT_TRUE(probe.attach(z.frame));
        bool offered = false;
        for (const progtest::MenuItem& m : probe.menu()) offered = offered || (m.id == 9430 && !m.grey);
        EXPECT_TRUE(offered);
    }
    z.post(9430);
    HWND win = nullptr;
    ASSERT_TRUE(poll([&] { return (win = scriptCommandWindow(z)) != nullptr; })) << z.openDialogs();
    HWND edit = GetDlgItem(win, 100);
    // The frame in front first (its activation sets the focus), then a click
    // into the edit, and the line typed there with Return.
    ASSERT_TRUE(poll([&] {
        SetForegroundWindow(z.frame);
        return GetForegroundWindow() == z.frame;
    }));
    progtest::postClick(edit, POINT{6, 6});
    ASSERT_TRUE(poll([&] { return focusOf(z) == edit; })) << focusOf(z);
    ASSERT_TRUE(progtest::typeKeys(z.frame, "e x i t enter"));
    EXPECT_EQ(0u, z.waitExit()) << z.openDialogs() << progtest::controlText(edit);
}
