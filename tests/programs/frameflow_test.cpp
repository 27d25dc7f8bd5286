// The design program's frame used as a new user would, each run from a
// fresh copy: New and Cascade on two documents; Exit with a changed document
// asks, Cancel keeps the program and No ends it with 0, leaving the set-up
// file and the palette; Ctrl+O typed on the keyboard brings up the Open
// dialog; the menu switches language and keeps the choice; a page file
// dropped on the document area opens; running a form without the runtime
// beside the program says so; New refuses a document beyond the 33rd.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <cstring>
#include <string>
#include <vector>
#include "tests/programs/freshdesign.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

namespace {
using freshdesign::FreshDesign;
using freshdesign::staticTexts;
using freshdesign::text;
using freshdesign::waitFor;
using progtest::KeptValue;
using progtest::nativePath;
using progtest::rectIn;
using progtest::setting;
using progtest::viewOf;

bool endsWith(const std::string& s, const char* tail)
{
    const size_t n = strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The pixels of a window's menu bar row: the strip between its caption and
// its client area, read from the screen.
std::vector<uint32_t> menuBarPixels(HWND frame)
{
    RECT w, c;
    GetWindowRect(frame, &w);
    GetClientRect(frame, &c);
    POINT top = {0, 0};
    ClientToScreen(frame, &top);
    const int bar = GetSystemMetrics(SM_CYMENU);
    const int x = top.x, y = top.y - bar, width = c.right, height = bar - 1;
    if (width <= 0 || height <= 0 || y < w.top) return {};
    return progtest::grabScreen(RECT{x, y, x + width, y + height});
}

// A drop as the shell hands it over: the block belongs to the receiving
// process, so it is written there; a fixed block is its own address. A
// little room before it keeps the allocator's look at a header readable.
HDROP dropInto(HANDLE process, POINT at, const std::string& file)
{
    std::vector<char> bytes(sizeof(DROPFILES) + file.size() + 2, 0);
    DROPFILES head = {};
    head.pFiles = sizeof(DROPFILES);
    head.pt = at;
    head.fNC = FALSE;
    head.fWide = FALSE;
    memcpy(bytes.data(), &head, sizeof head);
    memcpy(bytes.data() + sizeof head, file.c_str(), file.size());
    char* room = static_cast<char*>(VirtualAllocEx(process, nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!room) return nullptr;
    char* block = room + 64;
    SIZE_T written = 0;
    if (!WriteProcessMemory(process, block, bytes.data(), bytes.size(), &written) || written != bytes.size())
        return nullptr;
    return reinterpret_cast<HDROP>(block);
}

}  // namespace

TEST(ProgramFrameFlow, NewCascadeAndExitAskingForTheChangedDocument)
{
    FreshDesign d("exit");
    ASSERT_NE(nullptr, d.frame);
    ASSERT_EQ(1u, d.docs().size());

    // New opens a second document window in the MDI client.
    PostMessageA(d.frame, WM_COMMAND, 100, 0);
    ASSERT_TRUE(progtest::answerPageSheet(d.pid(), "Create the First Page of the New File"));
    ASSERT_TRUE(waitFor([&] { return d.docs().size() == 2; }));
    EXPECT_TRUE(waitFor([&] { return text(d.docs()[0]).compare(0, 8, "Untitled") == 0; })) << text(d.docs()[0]);

    // Both put on one spot at one size, then Cascade: the same new size,
    // each one caption step below and right of the one behind it.
    ASSERT_TRUE(waitFor([&] {
        std::vector<HWND> docs = d.docs();
        if (docs.size() != 2) return false;
        RECT a = rectIn(d.client, docs[0]), b = rectIn(d.client, docs[1]);
        if (a.left == 5 && b.left == 5 && a.top == 5 && b.top == 5 && a.right == 205 && b.bottom == 155)
            return true;
        for (HWND doc : docs) {
            if (IsZoomed(doc)) SendMessageA(d.client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(doc), 0);
            SetWindowPos(doc, nullptr, 5, 5, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return false;
    })) << rectIn(d.client, d.docs()[0]).left << "," << rectIn(d.client, d.docs()[1]).left;
    PostMessageA(d.frame, WM_COMMAND, 2001, 0);
    RECT front = {}, back = {};
    EXPECT_TRUE(waitFor([&] {
        std::vector<HWND> docs = d.docs();
        if (docs.size() != 2) return false;
        front = rectIn(d.client, docs[0]);
        back = rectIn(d.client, docs[1]);
        return back.left == 0 && back.top == 0 && front.left > 5 && front.right - front.left != 200 &&
               back.right - back.left != 200;
    })) << front.left << "," << front.top << " " << back.left << "," << back.top;
    const int step = front.left - back.left;
    EXPECT_GT(step, 10);
    EXPECT_EQ(step, front.top - back.top);
    EXPECT_EQ(back.right - back.left, front.right - front.left);
    EXPECT_EQ(back.bottom - back.top, front.bottom - front.top);
    EXPECT_GT(front.right - front.left, 200);

    // A page added to the front document marks it changed.
    HWND changed = d.docs()[0], view = viewOf(changed);
    ASSERT_NE(nullptr, view);
    PostMessageA(view, WM_COMMAND, 612, 0);
    ASSERT_TRUE(progtest::answerPageSheet(d.pid(), "Create New Page"));
    ASSERT_TRUE(waitFor([&] { return endsWith(text(changed), "*"); })) << text(changed);
    EXPECT_EQ(0u, text(changed).find("Untitled - Page 2 of 2")) << text(changed);

    // Exit asks about it; Cancel keeps the program and both documents.
    PostMessageA(d.frame, WM_COMMAND, 109, 0);
    HWND ask = d.box();
    ASSERT_NE(nullptr, ask);
    EXPECT_EQ("Save changes to the current document?", staticTexts(ask));
    ASSERT_NE(nullptr, GetDlgItem(ask, IDCANCEL));
    PostMessageA(ask, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(ask); }));
    EXPECT_TRUE(d.running());
    EXPECT_TRUE(IsWindow(d.frame));
    EXPECT_TRUE(IsWindow(changed));
    EXPECT_TRUE(endsWith(text(changed), "*"));

    // Asked again, No: the program ends with 0 without asking about the
    // unchanged one.
    PostMessageA(d.frame, WM_COMMAND, 109, 0);
    ask = d.box();
    ASSERT_NE(nullptr, ask);
    EXPECT_EQ("Save changes to the current document?", staticTexts(ask));
    PostMessageA(ask, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(0u, d.waitExit());
    // The shutdown wrote the set-up file and the palette into the program's
    // own folder.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((d.dir + "\\~qzsetup").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((d.dir + "\\quvane.pal").c_str()));
}

TEST(ProgramFrameFlow, CtrlOTypedOnTheKeyboardShowsTheOpenDialog)
{
    FreshDesign d("open");
    ASSERT_NE(nullptr, d.frame);
    HWND dialog = nullptr;
    // Other programs share the display: the frame is brought forward before
    // every try.
    for (int attempt = 0; attempt < 4 && !dialog; ++attempt) {
        progtest::typeKeys(d.frame, "ctrl+o");
        dialog = d.box("Open File", 100);
    }
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(d.frame, GetWindow(dialog, GW_OWNER));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(dialog); }));
    // Nothing opened; the program goes on and ends as usual.
    EXPECT_EQ(1u, d.docs().size());
    PostMessageA(d.frame, WM_COMMAND, 109, 0);
    EXPECT_EQ(0u, d.waitExit());
}

TEST(ProgramFrameFlow, TheMenuSwitchesLanguageAndKeepsTheChoice)
{
    KeptValue name("MenuLanguage"), id("MenuLanguage_id");
    // The start is in English whatever an earlier run left chosen (a run
    // ended before its kept values went back leaves the translation on).
    progtest::clearSetting("MenuLanguage");
    progtest::clearSetting("MenuLanguage_id");
    FreshDesign d("lang");
    ASSERT_NE(nullptr, d.frame);
    SetWindowPos(d.frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const HMENU english = GetMenu(d.frame);
    ASSERT_NE(nullptr, english);
    std::vector<uint32_t> before;
    ASSERT_TRUE(waitFor([&] {
        std::vector<uint32_t> now = menuBarPixels(d.frame);
        const bool same = !now.empty() && now == before;
        before = now;
        return same;
    }));

    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(d.frame, WM_COMMAND, 1920, 0, SMTO_NORMAL, 20000, &answer));
    const HMENU taiwan = GetMenu(d.frame);
    EXPECT_NE(english, taiwan);
    EXPECT_NE(nullptr, taiwan);
    EXPECT_EQ("QZ_TAIWAN", setting("MenuLanguage"));
    EXPECT_EQ("2", setting("MenuLanguage_id"));
    // The bar still carries the maximised document's buttons at its right
    // end (its words are the translation's).
    std::vector<uint32_t> shown;
    EXPECT_TRUE(waitFor([&] {
        std::vector<uint32_t> now = menuBarPixels(d.frame);
        const bool settled = !now.empty() && now.size() == before.size() && now == shown;
        shown = now;
        return settled;
    }));
    RECT inside;
    GetClientRect(d.frame, &inside);
    if (shown.size() == before.size() && IsZoomed(d.docs()[0])) {
        const int width = inside.right, rows = static_cast<int>(before.size()) / width;
        int differ = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = width - 60; x < width; ++x)
                if (shown[y * width + x] != before[y * width + x]) ++differ;
        EXPECT_EQ(0, differ);
    }

    // Languages without a menu of their own change nothing.
    for (int other : {1921, 1923, 1924}) {
        ASSERT_TRUE(SendMessageTimeoutA(d.frame, WM_COMMAND, other, 0, SMTO_NORMAL, 20000, &answer)) << other;
        EXPECT_EQ(taiwan, GetMenu(d.frame)) << other;
        EXPECT_EQ("QZ_TAIWAN", setting("MenuLanguage")) << other;
        EXPECT_EQ("2", setting("MenuLanguage_id")) << other;
    }

    // English again: the bar looks as it did, the document's buttons too.
    ASSERT_TRUE(SendMessageTimeoutA(d.frame, WM_COMMAND, 1922, 0, SMTO_NORMAL, 20000, &answer));
    EXPECT_NE(taiwan, GetMenu(d.frame));
    EXPECT_EQ("qzedit", setting("MenuLanguage"));
    EXPECT_EQ("1", setting("MenuLanguage_id"));
    EXPECT_TRUE(waitFor([&] { return menuBarPixels(d.frame) == before; }));
    SetWindowPos(d.frame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PostMessageA(d.frame, WM_COMMAND, 109, 0);
    EXPECT_EQ(0u, d.waitExit());
}

TEST(ProgramFrameFlow, APageFileDroppedOnTheDocumentAreaOpens)
{
    FreshDesign d("drop");
    ASSERT_NE(nullptr, d.frame);
    const std::string form = d.dir + "\\dropped.qz", notes = d.dir + "\\notes.txt";
    ASSERT_TRUE(CopyFileA(nativePath(std::string(SAMPLE_DIR) + "/sample.qz").c_str(), form.c_str(), FALSE));
    {
        HANDLE f = CreateFileA(notes.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, f);
        DWORD n = 0;
        WriteFile(f, "plain words\r\n", 13, &n, nullptr);
        CloseHandle(f);
    }
    // Running the untitled form asks for it to be saved first.
    PostMessageA(d.frame, WM_COMMAND, 1123, 0);
    HWND box = d.box();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("You must save the current form first.", staticTexts(box));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(box); }));

    // Points in the frame's client area: on the drawing-tool box, and in
    // the middle of the document area.
    const RECT area = rectIn(d.frame, d.client);
    const POINT onTools = {40, 10};
    const POINT inDocs = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ASSERT_LT(onTools.y, area.top);

    // The page file on the tool box, then a text file on the document area:
    // neither opens. The last drop, the page file on the document area,
    // opens; it is handled after the others, so by then they have been.
    HDROP outside = dropInto(d.pi.hProcess, onTools, form);
    HDROP notPage = dropInto(d.pi.hProcess, inDocs, notes);
    HDROP page = dropInto(d.pi.hProcess, inDocs, form);
    ASSERT_TRUE(outside && notPage && page);
    PostMessageA(d.frame, WM_DROPFILES, reinterpret_cast<WPARAM>(outside), 0);
    PostMessageA(d.frame, WM_DROPFILES, reinterpret_cast<WPARAM>(notPage), 0);
    PostMessageA(d.frame, WM_DROPFILES, reinterpret_cast<WPARAM>(page), 0);
    ASSERT_TRUE(waitFor([&] {
        for (HWND doc : d.docs())
            if (text(doc).find("dropped.qz - Page 1 of 5") != std::string::npos) return true;
        return false;
    }));
    std::vector<HWND> docs = d.docs();
    int opened = 0;
    for (HWND doc : docs)
        if (text(doc).find("dropped.qz") != std::string::npos) ++opened;
    EXPECT_EQ(1, opened);
    EXPECT_LE(docs.size(), 2u);
    for (HWND doc : docs) EXPECT_EQ(std::string::npos, text(doc).find("notes.txt")) << text(doc);
    EXPECT_TRUE(d.running());

    // Running the saved form looks for the runtime beside the program; this
    // folder has none, which is said.
    PostMessageA(d.frame, WM_COMMAND, 1123, 0);
    box = d.box();
    ASSERT_NE(nullptr, box);
    const std::string said = staticTexts(box), want = "Could not start " + d.dir + "\\zolt.exe";
    EXPECT_EQ(0, lstrcmpiA(want.c_str(), said.c_str())) << said;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(box); }));
    PostMessageA(d.frame, WM_COMMAND, 109, 0);
    EXPECT_EQ(0u, d.waitExit());
}

TEST(ProgramFrameFlow, NewRefusesAThirtyFourthDocument)
{
    FreshDesign d("many");
    ASSERT_NE(nullptr, d.frame);
    // 32 more make 33, the most there may be; the one after is refused.
    // Each new form's first page is laid out in the sheet first.
    for (int i = 0; i < 32; ++i) {
        PostMessageA(d.frame, WM_COMMAND, 100, 0);
        ASSERT_TRUE(progtest::answerPageSheet(d.pid(), "Create the First Page of the New File")) << i;
        ASSERT_TRUE(waitFor([&] { return d.docs().size() == static_cast<size_t>(i) + 2; })) << i;
    }
    PostMessageA(d.frame, WM_COMMAND, 100, 0);
    HWND box = d.box(nullptr, 450);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Too many document opened.  Close or save one of the document before opening another.",
              staticTexts(box));
    EXPECT_EQ(33u, d.docs().size());
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(box); }));
    EXPECT_EQ(33u, d.docs().size());
    EXPECT_TRUE(d.running());
    // Closing 33 documents is the exit tests' business: the run ends here.
}
