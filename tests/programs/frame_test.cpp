// The design program's frame driven as a user would: its menu bar, tool
// windows in their areas and the MDI client; the right strip and the
// command line coming and going; New and Cascade; a second start handing
// its form over and ending with 0; the settings written at exit.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "tests/programs/ownframe.h"

namespace {
std::string nativePath(std::string p)
{
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

std::string designProgram() { return nativePath(std::string(PROGRAM_DIR) + "/qzedit.exe"); }

bool waitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 300; ++i) {
        if (done()) return true;
        Sleep(50);
    }
    return done();
}

std::vector<HWND> docsOf(HWND client)
{
    std::vector<HWND> docs;
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[32] = "";
        GetClassNameA(c, name, sizeof name);
        if (strcmp(name, "xqzdoc") == 0) docs.push_back(c);
    }
    return docs;
}

RECT childRect(HWND frame, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string text(HWND w)
{
    char t[512] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}

std::string setting(const char* name)
{
    char value[300] = "";
    DWORD size = sizeof value - 1;
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tallowmere\\Quillvane Pro\\Quillvane Pro Version 5.22", 0,
                      KEY_READ, &k) != 0)
        return "";
    if (RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) != 0) size = 0;
    RegCloseKey(k);
    value[size] = 0;
    return value;
}

void clearSetting(const char* name)
{
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tallowmere\\Quillvane Pro\\Quillvane Pro Version 5.22", 0,
                      KEY_ALL_ACCESS, &k) != 0)
        return;
    RegDeleteValueA(k, name);
    RegCloseKey(k);
}

struct Started {
    PROCESS_INFORMATION pi = {};
    bool ok = false;
    explicit Started(const std::string& args)
    {
        std::string cmd = "\"" + designProgram() + "\"" + (args.empty() ? "" : " " + args);
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        ok = CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != 0;
    }
    DWORD waitExit()
    {
        DWORD code = 1001;
        if (ok && WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
        return code;
    }
    ~Started()
    {
        if (pi.hProcess && WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
        if (pi.hThread) CloseHandle(pi.hThread);
        if (pi.hProcess) CloseHandle(pi.hProcess);
    }
};

struct Design : Started {
    HWND frame = nullptr, client = nullptr;
    Design() : Started("")
    {
        if (!ok) return;
        waitFor([&] {
            frame = findOwnFrame(pi.dwProcessId, "qzedit", "Quillvane Pro");
            client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
            return client && !docsOf(client).empty();
        });
    }
    DWORD close()
    {
        if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
        return waitExit();
    }
};
}  // namespace

TEST(ProgramFrame, ShowsItsMenuToolWindowsAndAnUntitledDocument)
{
    clearSetting("motool_Win");
    Design d;
    ASSERT_NE(nullptr, d.client);
    // The menu bar (its items are read by the designer tests: another
    // process's menu cannot be walked).
    EXPECT_NE(nullptr, GetMenu(d.frame));
    EXPECT_EQ(3244, GetDlgCtrlID(d.client));
    // The drawing-tool box fills area 2, the palette column is 28 wide on
    // this 1280-pixel screen, and the document area starts right of it.
    HWND box = GetDlgItem(d.frame, 2), palette = GetDlgItem(d.frame, 8), stdBar = GetDlgItem(d.frame, 1024);
    ASSERT_NE(nullptr, box);
    ASSERT_NE(nullptr, palette);
    ASSERT_NE(nullptr, stdBar);
    RECT r = childRect(d.frame, box);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(518, r.right);
    EXPECT_EQ(28, r.bottom);
    RECT p = childRect(d.frame, palette);
    EXPECT_EQ(28, p.right - p.left);
    RECT c = childRect(d.frame, d.client);
    EXPECT_EQ(28, c.left);
    RECT s = childRect(d.frame, stdBar);
    EXPECT_EQ(28, s.top);
    EXPECT_GE(s.right - s.left, 22 * 24 + 6);
    std::vector<HWND> docs = docsOf(d.client);
    ASSERT_EQ(1u, docs.size());
    EXPECT_TRUE(waitFor([&] { return text(docs[0]).find("Untitled - Page 1 of 1") == 0; })) << text(docs[0]);
    EXPECT_EQ(2010, GetDlgCtrlID(docs[0]));

    // The right strip comes and goes; the document area follows by 49.
    const bool stripShown = GetDlgItem(d.frame, 32) != nullptr;
    const LONG right = c.right;
    PostMessageA(d.frame, WM_COMMAND, 750, 0);
    const LONG want = stripShown ? right + 49 : right - 49;
    EXPECT_TRUE(waitFor([&] { return (GetDlgItem(d.frame, 32) != nullptr) != stripShown; }));
    EXPECT_TRUE(waitFor([&] { return childRect(d.frame, d.client).right == want; }))
        << childRect(d.frame, d.client).right;
    PostMessageA(d.frame, WM_COMMAND, 750, 0);
    EXPECT_TRUE(waitFor([&] { return (GetDlgItem(d.frame, 32) != nullptr) == stripShown; }));
    // So does the command line, edit 920.
    const bool lineShown = GetDlgItem(d.frame, 920) != nullptr;
    PostMessageA(d.frame, WM_COMMAND, 919, 0);
    EXPECT_TRUE(waitFor([&] { return (GetDlgItem(d.frame, 920) != nullptr) != lineShown; }));
    PostMessageA(d.frame, WM_COMMAND, 919, 0);
    EXPECT_TRUE(waitFor([&] { return (GetDlgItem(d.frame, 920) != nullptr) == lineShown; }));

    // New opens a second document; Cascade lays them out.
    PostMessageA(d.frame, WM_COMMAND, 100, 0);
    EXPECT_TRUE(waitFor([&] { return docsOf(d.client).size() == 2; }));
    PostMessageA(d.frame, WM_COMMAND, 2001, 0);
    EXPECT_EQ(0u, d.close());
    // The shutdown's settings.
    EXPECT_EQ("None", setting("motool_Win"));
    EXPECT_EQ("None", setting("txtool_Win"));
    EXPECT_FALSE(setting("ExeDir").empty());
}

TEST(ProgramFrame, ASecondStartHandsItsFormOverAndEnds)
{
    Design first;
    ASSERT_NE(nullptr, first.client);
    const std::string sample = nativePath(std::string(SAMPLE_DIR) + "/sample.qz");
    {
        Started second("\"" + sample + "\"");
        ASSERT_TRUE(second.ok);
        EXPECT_EQ(0u, second.waitExit());
    }
    // The untouched first document makes room for it.
    auto hasSample = [&] {
        for (HWND doc : docsOf(first.client))
            if (text(doc).find("sample.qz - Page 1 of 5") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(waitFor(hasSample));
    const size_t docs = docsOf(first.client).size();
    // Without a form the second start only brings the first to the front.
    {
        Started again("");
        ASSERT_TRUE(again.ok);
        EXPECT_EQ(0u, again.waitExit());
    }
    // A form that does not exist: nothing opens.
    {
        Started missing("\"Z:\\no\\such\\form.qz\"");
        ASSERT_TRUE(missing.ok);
        EXPECT_EQ(0u, missing.waitExit());
    }
    Sleep(300);
    EXPECT_EQ(docs, docsOf(first.client).size());
    EXPECT_TRUE(hasSample());
    EXPECT_EQ(0u, first.close());
}
