// zolt's dialogs and menu bar as a new user meets them: the favourites
// dialog's controls do not overlap, File > Open starts in the folder of the
// form in front (not the program's), and every entry of the menu bar has an
// access key of its own.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cctype>
#include <set>
#include <string>
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"

using namespace designuser;

namespace {
// zolt copied into a folder of its own, the form in another folder.
struct ZoltUser : DesignUser {
    ZoltUser() : DesignUser("zoltdialogs") { kind = progtest::kRuntime; }
    bool startZolt(const std::string& args)
    {
        exe = folder.addProgram("zolt.exe");
        return !exe.empty() && progtest::Program::start(args);
    }
};

bool overlap(HWND a, HWND b)
{
    RECT ra, rb, both;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return IntersectRect(&both, &ra, &rb) != 0;
}
}  // namespace

TEST(ZoltDialogs, FavouritesFileNameBoxKeepsClearOfTheButtons)
{
    ZoltUser z;
    ASSERT_TRUE(z.folder.addSample());
    ASSERT_TRUE(z.startZolt("\"" + z.folder.file("sample.qz") + "\""));
    z.post(170);
    HWND dlg = z.waitDialog("Select a Favorite");
    ASSERT_NE(nullptr, dlg) << z.openDialogs();
    HWND name = GetDlgItem(dlg, 102);
    ASSERT_NE(nullptr, name);
    for (int button : {1, 109, 110, 111, 2, 130}) {
        HWND b = GetDlgItem(dlg, button);
        ASSERT_NE(nullptr, b) << button;
        EXPECT_FALSE(overlap(name, b)) << "the file-name box runs under " << windowTextOf(b);
    }
    press(dlg, IDCANCEL);
    EXPECT_TRUE(poll([&] { return !IsWindow(dlg); }));
    EXPECT_EQ(0u, z.close());
}

TEST(ZoltDialogs, OpenStartsInTheFolderOfTheFormInFront)
{
    ZoltUser z;
    const std::string forms = z.folder.file("forms");
    ASSERT_TRUE(CreateDirectoryA(forms.c_str(), nullptr));
    ASSERT_TRUE(CopyFileA(progtest::sampleFile("sample.qz").c_str(), (forms + "\\first.qz").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(progtest::sampleFile("sample.qz").c_str(), (forms + "\\second.qz").c_str(), FALSE));
    ASSERT_TRUE(z.startZolt("\"" + forms + "\\first.qz\""));
    z.post(9100);
    // A bare name is taken in the folder the dialog starts in.
    ASSERT_TRUE(z.answerFileDialog("Open Form", "second.qz")) << z.failure;
    EXPECT_TRUE(poll([&] {
        for (HWND d : z.docs())
            if (windowTextOf(d).find("second.qz") != std::string::npos) return true;
        return false;
    })) << z.openDialogs();
    EXPECT_EQ(0u, z.close());
}

TEST(ProgramMenus, EveryMenuBarEntryHasAnAccessKeyOfItsOwn)
{
    for (const progtest::ProgramKind* kind : {&progtest::kDesign, &progtest::kRuntime}) {
        UserFolder f(std::string("keys") + kind->exe);
        ASSERT_TRUE(f.addSample());
        progtest::Program p(*kind, f.dir, f.addProgram(kind->exe));
        ASSERT_TRUE(p.start("\"" + f.file("sample.qz") + "\""));
        progtest::Probe probe;
        ASSERT_TRUE(probe.attach(p.frame));
        std::set<char> keys;
        int entries = 0;
        for (const progtest::MenuItem& m : probe.menu()) {
            if (m.path.find('.') != std::string::npos) continue;
            ++entries;
            const size_t amp = m.text.find('&');
            ASSERT_NE(std::string::npos, amp) << kind->exe << ": " << m.text;
            const char key = static_cast<char>(tolower(static_cast<unsigned char>(m.text[amp + 1])));
            EXPECT_TRUE(keys.insert(key).second) << kind->exe << ": " << m.text << " shares " << key;
        }
        EXPECT_GE(entries, 10) << kind->exe;
        EXPECT_EQ(0u, p.close());
    }
}

TEST(ProgramMenus, CommandsNotBuiltYetAreGreyUntilTheirOwnersLand)
{
    struct Case {
        const progtest::ProgramKind* kind;
        int id;
    } cases[] = {
        // The design program's Edit with nothing selected: Cut, Copy, Delete.
        {&progtest::kDesign, 201}, {&progtest::kDesign, 202}, {&progtest::kDesign, 205},
    };
    for (const progtest::ProgramKind* kind : {&progtest::kDesign, &progtest::kRuntime}) {
        UserFolder f(std::string("grey") + kind->exe);
        ASSERT_TRUE(f.addSample());
        progtest::Program p(*kind, f.dir, f.addProgram(kind->exe));
        ASSERT_TRUE(p.start("\"" + f.file("sample.qz") + "\""));
        progtest::Probe probe;
        ASSERT_TRUE(probe.attach(p.frame));
        const std::vector<progtest::MenuItem> menu = probe.menu();
        for (const Case& c : cases) {
            if (c.kind != kind) continue;
            // Listed grey, or under a popup entry that is grey as a whole.
            bool offered = false;
            for (const progtest::MenuItem& m : menu) offered = offered || (m.id == c.id && !m.grey);
            EXPECT_FALSE(offered) << kind->exe << ": " << c.id << " is offered";
        }
        if (kind == &progtest::kRuntime) {
            // The tool bar's Slide Show button shows the open form; Scale has its popup.
            HWND bar = FindWindowExA(p.frame, nullptr, "ToolbarWindow32", nullptr);
            ASSERT_NE(nullptr, bar);
            EXPECT_NE(0, SendMessageA(bar, TB_ISBUTTONENABLED, 877, 0));
            EXPECT_NE(0, SendMessageA(bar, TB_ISBUTTONENABLED, 191, 0));
            EXPECT_NE(0, SendMessageA(bar, TB_ISBUTTONENABLED, 625, 0));
        } else {
            // Undo and Paste have their bodies: the Edit popup is offered on
            // the bar, and Undo is grey with nothing to undo.
            bool editGrey = true, undoGrey = false;
            for (const progtest::MenuItem& m : menu) {
                if (m.path.find('.') == std::string::npos && m.text == "&Edit") editGrey = m.grey;
                if (m.id == 200) undoGrey = m.grey;
            }
            EXPECT_FALSE(editGrey);
            EXPECT_TRUE(undoGrey);
        }
        EXPECT_EQ(0u, p.close());
    }
}
