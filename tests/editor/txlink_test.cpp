// Links in the open edit: the file-link texts read and written, the
// file-link dialog, making, editing and removing links, and the refusals.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "editor/txdlghooks.h"
#include "editor/txlink.h"
#include "editor/txlinkdlg.h"
#include "editor/txcommand.h"
#include "editor/txpopup.h"
#include "foundation/msg.h"
#include "richtext/txcode.h"
#include "richtext/txpaint.h"
#include "tests/editor/txedit_fixture.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {

// The text is copied out while the lock is held, so it outlives the handle, which the caller still
// has to free. A null handle reads as "(none)", which keeps it apart from a handle that holds an
// empty text.
std::string text(GmHandle h)
{
    if (!h) return "(none)";
    std::string s(GmLock<char>(h).get());
    return s;
}

TEST(TxFileLinkText, CommandTextsAreReadIntoTheirFields)
{
    // The rows pin how a command is taken apart. Blanks in front and the case of the command word
    // don't matter, and the open forms set newWindow. A drive or \\server name clears relative.
    // The page is the last bracketed part, the part after a tab, or whatever follows ".qz" in
    // either case; "notes.txt more" has none of these and stays one name. Other commands leave
    // both names empty and relative at 1.
    struct Case {
        const char* command;
        const char* file;
        const char* page;
        int relative, newWindow;
    } cases[] = {
        {"gofile x.qz [Details]", "x.qz", "Details", 1, 0},
        {"  open   x.qz [Details] ", "x.qz", "Details", 1, 1},
        {"OpenFile C:\\forms\\a.qz\tPage Two", "C:\\forms\\a.qz", "Page Two", 0, 1},
        {"GOFILE \\\\server\\f\\b.qz", "\\\\server\\f\\b.qz", "", 0, 0},
        {"gofile y.QZ   Second page  ", "y.QZ", "Second page", 1, 0},
        {"gofile notes.txt more", "notes.txt more", "", 1, 0},
        {"gofile a [b] c [d]", "a [b] c", "d", 1, 0},
        {"gopage 3", "", "", 1, 0},
        {"runmacro x.qz [P]", "", "", 1, 0},
        {"", "", "", 1, 0},
    };
    for (const Case& c : cases) {
        // A fresh record for each row, so no field can pass on a value left by the row before.
        TxFileLink l;
        txParseFileLink(c.command, "", &l);
        EXPECT_STREQ(c.file, l.file) << c.command;
        EXPECT_STREQ(c.page, l.page) << c.command;
        EXPECT_EQ(c.relative, l.relative) << c.command;
        EXPECT_EQ(c.newWindow, l.newWindow) << c.command;
    }
}

TEST(TxFileLinkText, NamesAreCutTo260AndPagesTo31Characters)
{
    // Both lengths lie over their limits, 300 against 260 and 40 against 31, so each field is cut
    // on its own and the long file name doesn't cost the page its place.
    const std::string longFile(300, 'f');
    const std::string longPage(40, 'p');
    TxFileLink l;
    txParseFileLink(("gofile " + longFile + " [" + longPage + "]").c_str(), "", &l);
    EXPECT_EQ(260u, strlen(l.file));
    EXPECT_EQ(31u, strlen(l.page));
    EXPECT_EQ(std::string(31, 'p'), l.page);
}

TEST(TxFileLinkText, AnExistingFileKeepsItsBlankAndNamesNoPage)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // GetTempPathA ends the folder with a backslash, so the name is simply appended. The name has
    // a blank right after ".qz", the place where the parser would otherwise split off a page.
    const std::string path = std::string(folder) + "txlink two.qz page";
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    // Closed before parsing, because share mode 0 would keep every other open of the file out. The
    // file can stay empty: only its existence counts.
    CloseHandle(f);
    TxFileLink l;
    txParseFileLink("gofile txlink two.qz page", folder, &l);
    EXPECT_STREQ("txlink two.qz page", l.file);
    EXPECT_STREQ("", l.page);
    // The same command without the folder: the file isn't found by its full name, so the text is
    // split after ".qz" and "page" becomes the page.
    txParseFileLink("gofile txlink two.qz page", "", &l);
    EXPECT_STREQ("txlink two.qz", l.file);
    EXPECT_STREQ("page", l.page);
    DeleteFileA(path.c_str());
}

TEST(TxFileLinkText, TheCommandTextIsBuiltFromTheFields)
{
    // With a page but no file, the empty name still stands between its two blanks, giving "gofile
    // [Details]". With neither, the result is empty whatever newWindow says, so no bare command
    // word is written.
    struct Case {
        const char* file;
        const char* page;
        int newWindow;
        const char* text;
    } cases[] = {
        {"x.qz", "Details", 0, "gofile x.qz [Details]"},
        {"x.qz", "Details", 1, "open x.qz [Details]"},
        {"x.qz", "", 1, "open x.qz"},
        {"", "Details", 0, "gofile  [Details]"},
        {"", "", 1, ""},
    };
    for (const Case& c : cases) {
        TxFileLink l = {};
        strcpy(l.file, c.file);
        strcpy(l.page, c.page);
        l.newWindow = c.newWindow;
        EXPECT_EQ(c.text, txBuildFileLink(l)) << c.file << "|" << c.page;
    }
}

TEST(TxLinkTargetCode, OnlyALinkStartWithItsNulGivesItsText)
{
    // str() ends the payload with a NUL, while code(), used below, writes exactly the bytes it is
    // given. That difference is what the cases here turn on.
    const std::string good = Rt().str(kTxLinkStart, "gofile a.qz").t("x").s();
    GmHandle h = txLinkTarget(good.c_str());
    EXPECT_EQ("gofile a.qz", text(h));
    gmFree(h);
    // A payload without its NUL: nothing is read past the code.
    const std::string noNul = Rt().code(kTxLinkStart, "gofile").t("tail").s();
    EXPECT_EQ(nullptr, txLinkTarget(noNul.c_str()));
    // A NUL inside the payload ends the text.
    const std::string early = Rt().code(kTxLinkStart, std::string("ab\0cd\0", 6)).s();
    // The six payload bytes are "ab", NUL, "cd", NUL. The length is passed with the literal
    // because a plain C string would already have ended at the first NUL.
    h = txLinkTarget(early.c_str());
    EXPECT_EQ("ab", text(h));
    gmFree(h);
    const std::string other = Rt().str(kTxFace, "Arial").s();
    EXPECT_EQ(nullptr, txLinkTarget(other.c_str()));
    EXPECT_EQ(nullptr, txLinkTarget("plain"));
    EXPECT_EQ(nullptr, txLinkTarget(nullptr));
    // The link under a position reads the same way.
    const std::string around = Rt().code(kTxLinkStart, "open").t("ab").code(kTxLinkOff).s();
    // Offset 9 is the first byte after the start code: 4 payload bytes plus 5 around them. The
    // position is inside the link, yet the answer is null because the payload "open" has no NUL.
    EXPECT_EQ(nullptr, txFindLinkAt(around.c_str(), 9));
}

// Damaged link codes from a file, each put at the very end of a committed
// page with an inaccessible page after it, so any byte read past the code
// faults: the text is read only up to a NUL inside the payload.
TEST(TxLinkTargetCode, SeededDamagedCodesAreNeverReadPastTheirPayload)
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const DWORD page = si.dwPageSize;
    char* base = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(nullptr, base);
    ASSERT_NE(nullptr, VirtualAlloc(base, page, MEM_COMMIT, PAGE_READWRITE));
    // Fixed seeds make each run produce the same codes, so the seed and case number in a failure
    // message are enough to repeat it.
    for (uint32_t seed : {3u, 90u, 7710u, 20261215u}) {
        uint32_t x = seed;
        // A linear congruential generator that relies on unsigned wrap-around. The low 8 bits are
        // dropped because in such a generator they repeat after short cycles.
        auto next = [&x]() {
            x = x * 1664525u + 1013904223u;
            return x >> 8;
        };
        int withText = 0;
        for (int k = 0; k < 500; ++k) {
            // L counts the three leading bytes and the payload, and must fit in one byte, so it
            // runs from 3 (no payload) to 255 (252 bytes). The whole code takes L + 2 bytes: with
            // L = 10 the payload is at 3 to 9, the repeated length at 10 and the closing 28 at 11.
            const int L = 3 + static_cast<int>(next() % 253);
            const int payload = L - 3;
            std::string code(static_cast<size_t>(L + 2), '\0');
            code[0] = 27;
            code[1] = static_cast<char>(L);
            code[2] = static_cast<char>(kTxLinkStart);
            for (int i = 0; i < payload; ++i) {
                // About one payload byte in nine becomes a NUL, so short payloads often have none
                // and long ones nearly always do.
                const uint32_t r = next();
                code[3 + i] = r % 9 == 0 ? '\0' : static_cast<char>('a' + r % 26);
            }
            code[static_cast<size_t>(L)] = static_cast<char>(L);
            code[static_cast<size_t>(L + 1)] = 28;
            // The closing 28 lands on the last committed byte. No terminating NUL follows it, so a
            // reader that looks for one beyond the code runs into the reserved page.
            char* at = base + page - code.size();
            memcpy(at, code.data(), code.size());
            // The search starts at the first payload byte, since the three bytes before it belong
            // to the code itself.
            const size_t nul = code.find('\0', 3);
            const bool hasNul = nul != std::string::npos && nul < static_cast<size_t>(3 + payload);
            GmHandle h = txLinkTarget(at);
            if (!hasNul) {
                EXPECT_EQ(nullptr, h) << "seed " << seed << ", case " << k;
            } else {
                // An empty command text is no text.
                const std::string want = code.substr(3, nul - 3);
                EXPECT_EQ(want.empty() ? "(none)" : want, text(h)) << "seed " << seed << ", case " << k;
                ++withText;
            }
            gmFree(h);
        }
        // Keeps the generator honest: with one NUL in nine and payloads of 0 to 252 bytes, roughly
        // 480 of 500 cases should have a text. The upper bound makes sure that at least one case
        // per seed had no NUL.
        EXPECT_GT(withText, 300) << seed;
        EXPECT_LT(withText, 500) << seed;
    }
    // MEM_RELEASE demands the base address and a size of 0, and gives back both pages at once.
    VirtualFree(base, 0, MEM_RELEASE);
}

// ---- the dialog ----

// The samples' folder as the system writes it (drive and backslashes).
std::string sampleFolder()
{
    char full[MAX_PATH] = "";
    GetFullPathNameA(SAMPLE_DIR, MAX_PATH, full, nullptr);
    return full;
}

std::string g_helpKeyword;
// Takes the place of the help viewer. The data is read as a keyword link only for the lookup
// command, and the keyword is copied because the pointer is not kept beyond the call.
HWND recordHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup) g_helpKeyword = reinterpret_cast<const HelpKeywordLink*>(data)->keywords;
    return nullptr;
}

struct LinkDlgRun {
    // Neither of the dialog's answers, 0 for Cancel and 1 for a change, so a run that never
    // happened shows.
    int answer = -1;
    GmHandle link = nullptr;
    ~LinkDlgRun() { gmFree(link); }
    // Runs the dialog once with the scripted steps. The driver has to exist before the dialog
    // opens, since the call returns only when the dialog has closed. A null current means no link
    // yet, which differs from an empty text.
    void run(const char* current, const char* folder, std::vector<DlgStep> steps, DialogDriver** keep = nullptr)
    {
        // An object may be run more than once, so the link of the previous run is freed before its
        // handle is overwritten.
        gmFree(link);
        link = current ? gmFromStr(current) : nullptr;
        DialogDriver d(std::move(steps));
        answer = txFileLinkDlg(nullptr, folder, &link);
        // Copied here because the driver ends with this function.
        seen = d.seen();
        (void)keep;
    }
    // One entry per step. The before snapshot shows the dialog after the step's settings but ahead
    // of its button press, the after snapshot what the press led to.
    std::vector<DlgSeen> seen;
};

TEST(TxFileLinkDlg, AnAbsoluteNameATabAndAPageTitleShowThatFileAndPage)
{
    LinkDlgRun r;
    r.run("open C:\\forms\\y.qz\tPrices", "C:\\work", {dlgPress(IDCANCEL)});
    ASSERT_EQ(1u, r.seen.size());
    const DlgSnapshot& s = r.seen[0].before;
    EXPECT_EQ("Navigation Link", s.caption);
    EXPECT_EQ("C:\\forms\\y.qz", s.text(kTxLinkFileEdit));
    EXPECT_EQ("Prices", s.text(kTxLinkPageCombo));
    EXPECT_EQ(0, s.at(kTxLinkRelCheck).checked);
    EXPECT_EQ(1, s.at(kTxLinkNewWnd).checked);
    EXPECT_EQ(0, s.at(kTxLinkSameWnd).checked);
    EXPECT_EQ(0, r.answer);
    // Cancel hands back the text untouched: the tab form is not rewritten with brackets.
    EXPECT_EQ("open C:\\forms\\y.qz\tPrices", text(r.link));
}

TEST(TxFileLinkDlg, AnotherCommandOpensEmptyRelativeAndInTheSameWindow)
{
    LinkDlgRun r;
    r.run("gopage 3", "C:\\work", {dlgPress(IDCANCEL)});
    ASSERT_EQ(1u, r.seen.size());
    const DlgSnapshot& s = r.seen[0].before;
    EXPECT_EQ("", s.text(kTxLinkFileEdit));
    EXPECT_EQ("", s.text(kTxLinkRelText));
    EXPECT_EQ("", s.text(kTxLinkPageCombo));
    EXPECT_TRUE(s.items(kTxLinkPageCombo).empty());
    EXPECT_EQ(1, s.at(kTxLinkRelCheck).checked);
    EXPECT_EQ(1, s.at(kTxLinkSameWnd).checked);
    EXPECT_EQ(0, s.at(kTxLinkNewWnd).checked);
}

TEST(TxFileLinkDlg, TheFormsPagesFillTheComboAndThePageIsSelected)
{
    LinkDlgRun r;
    const std::string folder = sampleFolder();
    // OK without any change must be a round trip. The combo shows numbered titles, but the link
    // text keeps only "Details".
    r.run("gofile sample.qz [Details]", folder.c_str(), {dlgPress(IDOK)});
    ASSERT_EQ(1u, r.seen.size());
    const DlgSnapshot& s = r.seen[0].before;
    EXPECT_EQ("sample.qz", s.text(kTxLinkRelText));
    EXPECT_EQ(folder + "\\sample.qz", s.text(kTxLinkFileEdit));
    const std::vector<std::string> pages = {"1. Cover", "2. Details", "3. Pictures", "4. Fields", "5. Tables"};
    EXPECT_EQ(pages, s.items(kTxLinkPageCombo));
    EXPECT_EQ("2. Details", s.text(kTxLinkPageCombo));
    EXPECT_EQ(1, r.answer);
    EXPECT_EQ("gofile sample.qz [Details]", text(r.link));
}

TEST(TxFileLinkDlg, AMissingOrNonFormFileLeavesThePageComboEmpty)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string notForm = std::string(folder) + "txlink_notform.qz";
    HANDLE f = CreateFileA(notForm.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    DWORD n = 0;
    WriteFile(f, "hello, not a form", 17, &n, nullptr);
    CloseHandle(f);
    // Catches message boxes the bad files may bring up, so none waits for a user. Their number is
    // not checked.
    MsgRecorder boxes;
    for (const char* link : {"gofile txlink_missing.qz", "gofile txlink_notform.qz"}) {
        LinkDlgRun r;
        r.run(link, folder, {DlgStep().command(kTxLinkFileEdit, EN_KILLFOCUS).press(IDCANCEL)});
        ASSERT_EQ(1u, r.seen.size()) << link;
        EXPECT_TRUE(r.seen[0].before.items(kTxLinkPageCombo).empty()) << link;
    }
    DeleteFileA(notForm.c_str());
}

// The kill-focus notification after the name is set makes the dialog read the form's pages;
// without it "2. Details" would not be there to select. Both radios are set, one off and one on,
// so exactly one is checked when OK reads them.
TEST(TxFileLinkDlg, OkTakesTheRadioTheRelativeNameAndThePageAfterItsNumber)
{
    LinkDlgRun r;
    const std::string folder = sampleFolder();
    r.run(nullptr, folder.c_str(),
          {DlgStep()
               .set(kTxLinkFileEdit, folder + "\\sample.qz")
               .command(kTxLinkFileEdit, EN_KILLFOCUS)
               .selectText(kTxLinkPageCombo, "2. Details")
               .check(kTxLinkSameWnd, false)
               .check(kTxLinkNewWnd, true)
               .press(IDOK)});
    ASSERT_EQ(1u, r.seen.size());
    EXPECT_EQ("sample.qz", r.seen[0].before.text(kTxLinkRelText));
    EXPECT_EQ(1, r.answer);
    EXPECT_EQ("open sample.qz [Details]", text(r.link));
    // Relative off: the name as typed.
    r.run(nullptr, folder.c_str(),
          {DlgStep().set(kTxLinkFileEdit, "D:\\f\\z.qz").check(kTxLinkRelCheck, false).press(IDOK)});
    EXPECT_EQ("gofile D:\\f\\z.qz", text(r.link));
}

TEST(TxFileLinkDlg, RemoveAsksAndEmptiesTheLink)
{
    MsgRecorder boxes;
    // Answers are used in order: the first Remove is cancelled and the dialog stays open for the
    // second step, whose OK closes it.
    boxes.answer(IDCANCEL);
    boxes.answer(IDOK);
    LinkDlgRun r;
    r.run("gofile x.qz [Details]", "", {dlgPress(kTxLinkRemove), dlgPress(kTxLinkRemove)});
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("Remove the link?", boxes.boxes()[0].text);
    EXPECT_EQ(static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION), boxes.boxes()[0].type);
    ASSERT_EQ(2u, r.seen.size());
    EXPECT_TRUE(r.seen[0].after.open);
    EXPECT_FALSE(r.seen[1].after.open);
    // Answer 1 with a null link tells a removal from a Cancel, which answers 0.
    EXPECT_EQ(1, r.answer);
    EXPECT_EQ(nullptr, r.link);
}

TEST(TxFileLinkDlg, F1AsksForTheFileLinkTopic)
{
    HelpViewerFn previous = hlpSetViewer(recordHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    g_helpKeyword.clear();
    LinkDlgRun r;
    r.run("", "", {DlgStep()
                       .run([](HWND dlg) {
                           // The message is sent as the system does for F1, with the dialog itself
                           // as the window asked about. SendMessageA returns only when it is
                           // handled, so the keyword is recorded before Cancel is pressed.
                           HELPINFO hi = {sizeof hi, HELPINFO_WINDOW, 0, dlg, 0, {0, 0}};
                           SendMessageA(dlg, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
                       })
                       .press(IDCANCEL)});
    EXPECT_EQ("File Link", g_helpKeyword);
    hlpFreeFile();
    hlpSetViewer(previous);
}

// ---- the link commands on an open edit ----

class TxLinkCmd : public TxEditFixture {
protected:
    MsgRecorder boxes;
    // Reports no form folder, so the file names in these tests stay as typed and don't depend on
    // the disk.
    static bool noFolder(HWND, char* out)
    {
        out[0] = 0;
        return false;
    }
    // Kept in a function static because the dialog hook is a plain function without access to the
    // fixture object.
    static GmHandle& commandAnswer()
    {
        static GmHandle h = nullptr;
        return h;
    }
    static bool& commandOk()
    {
        static bool ok = false;
        return ok;
    }
    // Stands in for the general command dialog. On OK it frees the text it was given and puts its
    // own in place; clearing commandAnswer passes the ownership on, so TearDown can't free the
    // same handle again.
    static bool commandDlg(HWND, GmHandle* text)
    {
        if (!commandOk()) return false;
        gmFree(*text);
        *text = commandAnswer();
        commandAnswer() = nullptr;
        return true;
    }
    void SetUp() override
    {
        TxEditFixture::SetUp();
        TxDlgHooks h = {};
        h.formFolder = noFolder;
        h.commandDlg = commandDlg;
        txSetDlgHooks(&h);
        commandOk() = false;
    }
    // The hooks go before the fixture closes down, and an answer that no dialog took is freed
    // here.
    void TearDown() override
    {
        txSetDlgHooks(nullptr);
        gmFree(commandAnswer());
        commandAnswer() = nullptr;
        TxEditFixture::TearDown();
    }
    // Builds the expected rich text of a linked word. The start code is as long as the command
    // plus 6 bytes: its NUL and the 5 bytes around the payload.
    static std::string linked(const char* command, const char* word)
    {
        return Rt().str(kTxLinkStart, command).t(word).code(kTxLinkOff).s();
    }
};

TEST_F(TxLinkCmd, AFileLinkIsMadeEditedToANewWindowAndRemoved)
{
    open("Growing", "one word two");
    txSetSel(pos(0, 4), pos(0, 8));
    {
        DialogDriver d({DlgStep().set(kTxLinkFileEdit, "x.qz").set(kTxLinkPageCombo, "2. Details").press(IDOK)});
        EXPECT_EQ(1, txLinkCmd(host, 1137));
    }
    EXPECT_EQ("one " + linked("gofile x.qz [Details]", "word") + " two", lines());
    EXPECT_TRUE(txCanUndo());
    EXPECT_TRUE(txIsModified());
    EXPECT_EQ(0u, boxes.count());

    // The caret inside the word: the same command edits the link.
    caretAt(0, 4 + 27 + 2);
    {
        DialogDriver d({DlgStep().check(kTxLinkSameWnd, false).check(kTxLinkNewWnd, true).press(IDOK)});
        EXPECT_EQ(1, txLinkCmd(host, 1137));
        ASSERT_EQ(1u, d.seen().size());
        EXPECT_EQ("x.qz", d.seen(0).before.text(kTxLinkFileEdit));
        EXPECT_EQ("Details", d.seen(0).before.text(kTxLinkPageCombo));
    }
    EXPECT_EQ("one " + linked("open x.qz [Details]", "word") + " two", lines());
    TxPos caret;
    txGetCaretPos(&caret);
    // The caret keeps its place in the word while the codes around it change. The gofile code has
    // 27 bytes, so it stood at 4 + 27 + 2 = 33; the open command is two characters shorter, giving
    // 31. Once the link is removed it is at 4 + 2 = 6.
    EXPECT_EQ(4 + 25 + 2, caret.offset);

    boxes.answer(IDOK);
    {
        DialogDriver d({dlgPress(kTxLinkRemove)});
        EXPECT_EQ(1, txLinkCmd(host, 1137));
    }
    EXPECT_EQ("one word two", lines());
    txGetCaretPos(&caret);
    EXPECT_EQ(6, caret.offset);
    // One Undo brings the link back.
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ("one " + linked("open x.qz [Details]", "word") + " two", lines());
}

TEST_F(TxLinkCmd, AGeneralCommandLinkTakesTheCommandDialogsText)
{
    open("Growing", "go here");
    txSetSel(pos(0, 3), pos(0, 7));
    commandOk() = true;
    // The hook takes this handle over, so the test doesn't free it.
    commandAnswer() = gmFromStr("gopage 3");
    EXPECT_EQ(1, txLinkCmd(host, 1138));
    EXPECT_EQ("go " + linked("gopage 3", "here"), lines());
}

TEST_F(TxLinkCmd, RefusalsAndCancelsChangeNothingAndGreyUndo)
{
    // In the linked rows the start code for "open x" takes 12 bytes, offsets 1 to 12, and "bc"
    // stands at 13 and 14. One selection begins before the code and ends in it; the other begins
    // in it and ends behind "bc". The last row is a valid selection whose dialog is cancelled.
    struct Case {
        std::string rich;
        int line0, off0, line1, off1;   // selection; off0 < 0: caret at line1/off1 only
        int box;                        // string id shown; 0 none (a cancelled dialog)
        unsigned type;
    } cases[] = {
        {"ab\rcd", 0, 1, 1, 1, kTxMsgLinkSpansPara, MB_OK | MB_ICONINFORMATION},
        {"a" + linked("open x", "bc") + "d", 0, 1, 0, 12, kTxMsgLinkCrosses, MB_OK | MB_ICONWARNING},
        {"a" + linked("open x", "bc") + "d", 0, 11, 0, 15, kTxMsgLinkCrosses, MB_OK | MB_ICONWARNING},
        {"plain text", -1, -1, 0, 3, kTxMsgLinkNeedsSel, MB_OK | MB_ICONINFORMATION},
        {"plain text", 0, 0, 0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        open("Growing", c.rich);
        const std::string before = lines();
        if (c.off0 >= 0) txSetSel(pos(c.line0, c.off0), pos(c.line1, c.off1));
        else caretAt(c.line1, c.off1);
        boxes.clear();
        // Cleared after the text is opened, so that the last entry checked below comes from the
        // link command itself.
        TxHostLog::get().undoButton.clear();
        {
            DialogDriver d({dlgPress(IDCANCEL)});
            EXPECT_EQ(0, txLinkCmd(host, 1137)) << c.box;
            // A step is waiting in every row, but only the row without a box may use it: a refusal
            // must come before any dialog opens.
            EXPECT_EQ(c.box == 0 ? 1u : 0u, d.stepsRun()) << c.box;
        }
        EXPECT_EQ(before, lines()) << c.box;
        EXPECT_FALSE(txCanUndo()) << c.box;
        ASSERT_FALSE(TxHostLog::get().undoButton.empty()) << c.box;
        EXPECT_EQ(0, TxHostLog::get().undoButton.back()) << c.box;
        if (c.box) {
            char want[256];
            LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(c.box), want, sizeof want);
            ASSERT_EQ(1u, boxes.count()) << c.box;
            EXPECT_EQ(want, boxes.last().text);
            EXPECT_EQ(c.type, boxes.last().type);
        } else {
            EXPECT_EQ(0u, boxes.count());
        }
        txCloseEdit(host);
    }
}

TEST_F(TxLinkCmd, WithoutMemoryForTheCommandTheTextStays)
{
    open("Growing", "one word two");
    const std::string before = lines();
    txSetSel(pos(0, 4), pos(0, 8));
    {
        // Allocation failure is switched on inside the open dialog, right before OK, so that
        // opening the edit and the dialog still gets its memory.
        DialogDriver d({DlgStep().set(kTxLinkFileEdit, "x.qz").run([](HWND) { gmFailAfter(1); }).press(IDOK)});
        EXPECT_EQ(0, txLinkCmd(host, 1137));
    }
    // Switched off before the checks, which read the text again.
    gmFailAfter(0);
    EXPECT_EQ(before, lines());
    EXPECT_FALSE(txCanUndo());
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ("Memory allocation failed", boxes.boxes()[0].text);
}

POINT g_popupAt;
// Notes where the popup would open and returns without showing it, so the test doesn't wait for a
// choice.
int seePopup(HMENU, HWND, POINT screen)
{
    g_popupAt = screen;
    return 0;
}

TEST_F(TxLinkCmd, TheLinkPopupOpensAtTheButtonOrAtTheMouse)
{
    open("Growing", "one");
    TxMenuRunFn previous = txSetMenuRunner(seePopup);
    // The button's point travels in lParam and is used as it stands; 0 there means the mouse
    // position instead.
    txOnCommand(host, 1136, MAKELPARAM(40, 50));
    EXPECT_EQ(40, g_popupAt.x);
    EXPECT_EQ(50, g_popupAt.y);
    SetCursorPos(123, 77);
    POINT mouse;
    // Read back rather than assumed, because the system may keep the cursor within the screen.
    GetCursorPos(&mouse);
    txOnCommand(host, 1136, 0);
    EXPECT_EQ(mouse.x, g_popupAt.x);
    EXPECT_EQ(mouse.y, g_popupAt.y);
    txSetMenuRunner(previous);
}

TEST_F(TxLinkCmd, TheMessagesReadAsWritten)
{
    // The ids are written as numbers and the wording in full, so a change to either in the string
    // resources fails here. The refusal test loads its expected text from the same resources and
    // would not notice.
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {860, "Must select text in order to create a hyper link."},
        {861, "Hyper text can not span across a paragraph break."},
        {862, "The selected text crosses an existing hyper text.  To edit an existing hyper text, place the caret "
              "within the text then select the hyper command."},
    };
    for (const Case& c : cases) {
        // Starts empty, so a string that can't be loaded compares as "" instead of leftover bytes.
        char s[256] = "";
        LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(c.id), s, sizeof s);
        EXPECT_STREQ(c.text, s);
    }
}

}  // namespace
