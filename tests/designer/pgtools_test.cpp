// Tip of the Day, the page numbering, page name and user key decisions and
// dialogs, and the button controls.
#include "tests/workspace/wstest_util.h"
#include <cstdio>
#include <cstring>
#include "foundation/pwd.h"
#include "foundation/scr.h"
#include "model/pwform.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/btnctl.h"
#include "workspace/pgdlgs.h"
#include "workspace/tipday.h"

namespace {
// Runs the decision functions straight on tables and strings, and the dialogs through
// DialogDriver, whose snapshots are taken before and after a step presses its button. MsgRecorder
// takes the message boxes, and results are read back from the form's resources or from the
// variables passed in. FormView supplies a view on a two-page form; the tip tests write their own
// temporary files. The text here has seven lines: three comments, one of them indented, one empty
// line and three tips, the second with spaces around it that must go.
const char kTips[] = "; comment\r\nFirst tip\r\n\r\n   ; indented comment\r\n  Second::line two  \r\n;x\r\nThird\r\n";

std::string tempFile(const char* name, const std::string& bytes)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string path = std::string(dir) + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return path;
}
}  // namespace

TEST(Tips, Grammar)
{
    std::vector<std::string> t = tipParse(kTips, strlen(kTips));
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], "First tip");
    EXPECT_EQ(t[1], "Second::line two");
    // Parsing leaves the :: mark in the tip; tipExpand turns it into a line break as a second
    // step.
    EXPECT_EQ(tipExpand(t[1]), "Second\r\nline two");
    EXPECT_EQ(t[2], "Third");
    // A line longer than 1023 bytes counts as several.
    std::string longLine(1500, 'a');
    // 1500 bytes give one tip of 1023 and one of 477, since the rest of a long line is read as the
    // next line.
    EXPECT_EQ(tipParse(longLine.data(), longLine.size()).size(), 2u);
    EXPECT_EQ(tipParse(longLine.data(), longLine.size())[0].size(), 1023u);
    EXPECT_TRUE(tipParse("", 0).empty());
    EXPECT_TRUE(tipParse(";only\n\n", 7).empty());
}

TEST(Tips, NextIndex)
{
    // The first argument is the tip shown, the second the number of tips. The result may equal the
    // number, which is no valid index, so whoever uses it must wrap it to 0.
    EXPECT_EQ(tipNextIndex(1, 3), 2);
    EXPECT_EQ(tipNextIndex(2, 3), 3);   // shown as 0 next time
    EXPECT_EQ(tipNextIndex(3, 3), 0);
}

TEST(Tips, DamagedFilesNeverCrash)
{
    std::string base(kTips);
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        std::string bytes = base;
        uint32_t s = seed;
        for (int i = 0; i < 6; ++i) {
            // A fixed seed gives the same damage on each run, so a failure can be repeated.
            // Unsigned arithmetic wraps without undefined behaviour; the bits from 8 up choose the
            // place and bits 16 to 23 the new byte.
            s = s * 1103515245u + 12345u;
            bytes[(s >> 8) % bytes.size()] = static_cast<char>(s >> 16);
        }
        std::vector<std::string> t = tipParse(bytes.data(), bytes.size());
        for (const std::string& tip : t) EXPECT_FALSE(tip.empty());
    }
}

TEST(Tips, FileErrorsHaveTheirMessages)
{
    MsgRecorder rec;
    std::vector<std::string> t;
    std::string missing = tempFile("qz_tips_missing.txt", "");
    DeleteFileA(missing.c_str());
    EXPECT_EQ(tipLoadFile(missing.c_str(), &t), -1);
    std::string empty = tempFile("qz_tips_empty.txt", "; nothing\r\n");
    EXPECT_EQ(tipLoadFile(empty.c_str(), &t), -3);
    int index = 4, show = 1;
    EXPECT_EQ(tipShowDialog(nullptr, missing.c_str(), &index, &show), 0);
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "Can not find tip file:\r\n  " + missing);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(tipShowDialog(nullptr, empty.c_str(), &index, &show), 0);
    EXPECT_EQ(rec.boxes()[1].text, "No tips in tip file:\r\n  " + empty);
    // An existing file that cannot be opened.
    HANDLE locked = CreateFileA(empty.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The open handle shares nothing, so a second open fails although the file exists: -2, as
    // against -1 for a missing file and -3 for one without tips.
    EXPECT_EQ(tipLoadFile(empty.c_str(), &t), -2);
    CloseHandle(locked);
    EXPECT_EQ(tipErrorText(-2, "x"), "Can not open tip file:\r\n  x");
    EXPECT_EQ(tipErrorText(-9, "x"), "General error in Tip of the Day");
    DeleteFileA(empty.c_str());
}

TEST(Tips, DialogShowsWrapsAndStoresTheNextIndex)
{
    std::string path = tempFile("qz_tips_three.txt", kTips);
    DialogDriver d({dlgPress(102), dlgPress(102), dlgPress(102), DlgStep().check(104, false).press(1)});
    int index = 7, show = 1;
    EXPECT_EQ(tipShowDialog(nullptr, path.c_str(), &index, &show), 1);
    EXPECT_EQ(d.seen(0).before.text(100), "First tip");          // 7 of 3 shows 0
    EXPECT_EQ(d.seen(0).after.text(100), "Second\r\nline two");
    EXPECT_EQ(d.seen(2).before.text(100), "Third");
    EXPECT_EQ(d.seen(2).after.text(100), "First tip");            // >> on 2 shows 0
    // Tips 0, 1, 2 and 0 were shown. The stored index is one past tip 2, not 1: wrapping back to
    // the first tip does not lower it.
    EXPECT_EQ(index, 3);
    EXPECT_EQ(show, 0);
    // Showing 0 and 1 stores 2; Escape keeps the show flag.
    DialogDriver d2({dlgPress(102), dlgPress(IDCANCEL)});
    index = 0;
    show = 1;
    EXPECT_EQ(tipShowDialog(nullptr, path.c_str(), &index, &show), 0);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(show, 1);
    DialogDriver d3({dlgPress(101), dlgPress(1)});
    index = 0;
    tipShowDialog(nullptr, path.c_str(), &index, &show);
    EXPECT_EQ(d3.seen(0).after.text(100), "Third");              // << on 0 shows the last
    DeleteFileA(path.c_str());
}

TEST(PageNumbers, DefaultRecord)
{
    PageNumbering n;
    pgNumDefault(&n);
    EXPECT_EQ(n.length, 80);
    // These numbers are one-based choices of the dialog: location 2 reads Bottom, alignment 1
    // Center and format 1 "1, 2, 3, ...".
    EXPECT_EQ(n.location, 2);
    EXPECT_EQ(n.alignment, 1);
    EXPECT_EQ(n.format, 1);
    EXPECT_EQ(n.start, 1);
    EXPECT_EQ(n.flags, 0);
    EXPECT_STREQ(reinterpret_cast<const LOGFONTA*>(n.font)->lfFaceName, "Arial");
    EXPECT_TRUE(bufIsZero(n.zero74, 6));
}

namespace {
struct FormView : testing::Test {
    HWND host = nullptr, view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_TRUE(wsAttachForm(view, formWith(2), 0));
    }
    void TearDown() override { DestroyWindow(host); }
};
}  // namespace

TEST_F(FormView, PageNumbersOffOpensWithDefaultsDisabled)
{
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(pgNumberDlg(view), 1);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.text(100), "Bottom");
    EXPECT_EQ(s.text(101), "Center");
    EXPECT_EQ(s.text(102), "1, 2, 3, ...");
    EXPECT_EQ(s.text(103), "1");
    EXPECT_FALSE(s.at(100).enabled);
    EXPECT_FALSE(s.at(107).enabled);
    // With no record stored the tick box 99 is shown and the remove button 107 is disabled; the
    // next test sees 99 hidden once a record exists.
    EXPECT_TRUE(s.at(99).visible);
    EXPECT_EQ(frmGetResLen(wsGetForm(view), kFrmResNumbering), 0);
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(FormView, PageNumbersStoredThenRemoved)
{
    // The x keeps the dialog open, so the second step works on the same one. It types 5, and one
    // line up makes 6; box 110 sets bit 0 of the flags. List index 0 is stored as location 1 and
    // index 2 as alignment 3.
    DialogDriver d({DlgStep().check(99).command(99, BN_CLICKED).select(100, 0).select(101, 2).set(103, "x")
                        .press(IDOK),
                    DlgStep().set(103, "5").scroll(104, SB_LINEUP).check(110).press(IDOK)});
    EXPECT_EQ(pgNumberDlg(view), 1);
    EXPECT_TRUE(d.seen(0).after.open);   // not a number
    // The before snapshot comes after the step's own changes and ahead of OK, so it shows what
    // ticking 99 has enabled.
    EXPECT_TRUE(d.seen(0).before.at(100).enabled);
    PageNumbering n;
    ASSERT_TRUE(frmGetPageNumbering(wsGetForm(view), &n));
    EXPECT_EQ(frmGetResLen(wsGetForm(view), kFrmResNumbering), 80);
    EXPECT_EQ(n.location, 1);
    EXPECT_EQ(n.alignment, 3);
    EXPECT_EQ(n.start, 6);
    EXPECT_EQ(n.flags & 1, 1);
    EXPECT_TRUE(wsIsModified(view));
    MsgRecorder rec;
    DialogDriver d2({DlgStep().run([](HWND) {}).press(107)});
    EXPECT_EQ(pgNumberDlg(view), 1);
    EXPECT_FALSE(d2.seen(0).before.at(99).visible);
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "Remove page numbers?");
    EXPECT_EQ(frmGetResLen(wsGetForm(view), kFrmResNumbering), 0);
}

TEST(PageName, Decisions)
{
    const std::vector<std::string> others = {"Cover", "Back"};
    struct Row {
        const char* old;
        const char* typed;
        PgNameAction want;
        const char* name;
    } rows[] = {{"Intro", "  ", kPgNameRemove, ""},     {"Intro", " INTRO ", kPgNameKeep, "INTRO"},
                {"Intro", "cover", kPgNameRefuse, "cover"}, {"Intro", " Middle ", kPgNameStore, "Middle"},
                {"", "Back", kPgNameRefuse, "Back"}};
    for (const Row& r : rows) {
        std::string name;
        // The typed text is trimmed and compared without regard to case. " INTRO " equals the
        // page's own name, so the name is kept; "cover" belongs to another page and is refused;
        // blanks remove the name.
        EXPECT_EQ(pgNameDecide(r.old, r.typed, others, &name), r.want) << r.typed;
        EXPECT_EQ(name, r.name);
    }
}

TEST_F(FormView, PageNameRefusedThenStored)
{
    MsgRecorder rec;
    // The view shows page 0, so "page 1" is the other page's name. The refusal leaves the dialog
    // open for the second step.
    DialogDriver d({dlgSetPress(101, "page 1", IDOK), dlgSetPress(101, "Front", IDOK)});
    GmHandle page = wsGetCurPage(view);
    EXPECT_EQ(pgNameDlg(view, &page), 1);
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "The entered name has been used by another page, please revise");
    EXPECT_EQ(d.seen(0).before.text(103), "256");
    char title[64] = "";
    pgGetTitleBuf(page, title, 63);
    EXPECT_STREQ(title, "Front");
    EXPECT_TRUE(wsIsModified(view));
}

TEST(UserKey, Records)
{
    std::vector<unsigned char> out;
    EXPECT_FALSE(ukBuildRecord(nullptr, 0, kUkUsePassword, "", &out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(ukBuildRecord(nullptr, 0, kUkNotRequired, "", &out));
    ASSERT_EQ(out.size(), 18u);
    // The record starts with its length: 18 bytes for the head alone, 18 + 60 = 78 with a
    // verifier. Byte 8 is 1 when a key is required.
    EXPECT_EQ(out[0], 18);
    EXPECT_EQ(out[8], 0);
    ASSERT_TRUE(ukBuildRecord(nullptr, 0, kUkRequired, "Secret", &out));
    ASSERT_EQ(out.size(), 18u + sizeof(PwdVerifier));
    EXPECT_EQ(out[0], 78);
    EXPECT_EQ(out[8], 1);
    // The check ignores case, and the line below makes sure that the typed text does not stand in
    // the record.
    EXPECT_TRUE(pwdCheck(out.data() + 18, 60, "secret"));
    EXPECT_EQ(std::string(out.begin(), out.end()).find("Secret"), std::string::npos);
    // An empty box keeps the stored key; the other head bytes stay.
    std::vector<unsigned char> old = out;
    // A marked head byte shows that the old head is carried over. old is a copy of out, because
    // the next call writes into out.
    old[5] = 0x55;
    ASSERT_TRUE(ukBuildRecord(old.data(), static_cast<int32_t>(old.size()), kUkRequired, "", &out));
    EXPECT_EQ(out[5], 0x55);
    EXPECT_TRUE(pwdCheck(out.data() + 18, 60, "SECRET"));
    // Required without any key is not a record.
    EXPECT_FALSE(ukBuildRecord(nullptr, 0, kUkRequired, "", &out));
    // A key scrambled by an older version becomes a verifier.
    unsigned char legacy[32] = {};
    int32_t n = 18 + 6;
    memcpy(legacy, &n, 4);
    legacy[8] = 1;
    // The literal has four letters, the written zero and the implied one, so six bytes can be
    // copied from it.
    memcpy(legacy + 18, "abcd\0", 6);
    // XOR with the same word undoes itself, so this call on plain text gives the scrambled form
    // that ukBuildRecord has to undo.
    scrXorWords(legacy + 18, 6, kPwdLegacyAccessWord);
    ASSERT_TRUE(ukBuildRecord(legacy, n, kUkRequired, "", &out));
    EXPECT_TRUE(pwdCheck(out.data() + 18, 60, "abcd"));
}

TEST_F(FormView, UserKeyDialog)
{
    GmHandle form = wsGetForm(view);
    EXPECT_EQ(frmUserKeyEdit(view, &form), 0);   // no password: nothing shown
    form = frmSetPassword(form, "pw");
    ASSERT_NE(form, nullptr);
    DialogDriver d({DlgStep().check(100, false).check(102).command(102, BN_CLICKED).press(IDOK)});
    EXPECT_EQ(frmUserKeyEdit(view, &form), 1);
    EXPECT_EQ(d.seen(0).before.caption, "Define User Key");
    EXPECT_TRUE(d.seen(0).before.at(100).checked == 0);
    EXPECT_EQ(frmGetResLen(form, kFrmResUserKey), 18);
    // The second step waits for the next call of the dialog. Box 101 asks for a key, which adds
    // the 60-byte verifier to the head.
    DialogDriver d2({DlgStep().check(102, false).check(101).command(101, BN_CLICKED).set(200, "Key1").press(IDOK),
                     DlgStep().press(IDCANCEL)});
    EXPECT_EQ(frmUserKeyEdit(view, &form), 1);
    EXPECT_EQ(d2.seen(0).before.at(102).checked, 0);
    EXPECT_EQ(frmGetResLen(form, kFrmResUserKey), 78);
    // Opened again: the stored key is not shown.
    EXPECT_EQ(frmUserKeyEdit(view, &form), 0);
    EXPECT_EQ(d2.seen(1).before.text(200), "");
    EXPECT_EQ(d2.seen(1).before.at(101).checked, 1);
    DialogDriver d3({DlgStep().check(101, false).check(100).command(100, BN_CLICKED).press(IDOK)});
    EXPECT_EQ(frmUserKeyEdit(view, &form), 1);
    EXPECT_EQ(frmGetResLen(form, kFrmResUserKey), 0);
}

namespace {
// Shared by the window procedure and the test, so it must be cleared before each class is tried.
std::vector<Posted>& btnLog()
{
    static std::vector<Posted> log;
    return log;
}
LRESULT CALLBACK btnParent(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) btnLog().push_back({msg, wp, lp});
    return DefWindowProcA(w, msg, wp, lp);
}
}  // namespace

TEST(Buttons, ClickAndSpaceSendTheCommand)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    ASSERT_TRUE(btnRegisterClasses(inst));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = btnParent;
    wc.hInstance = inst;
    wc.lpszClassName = "btntest_parent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "btntest_parent", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                                  inst, nullptr);
    for (const char* cls : {"bmpbtnctrl", "qzobjbtnctrl", "olbobtnctrl"}) {
        btnLog().clear();
        // For a child window the menu argument is its id, which comes back in wParam of
        // WM_COMMAND.
        HWND b = CreateWindowExA(0, cls, "rulbtn", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, parent,
                                 reinterpret_cast<HMENU>(77), inst, nullptr);
        ASSERT_NE(b, nullptr) << cls;
        // A release inside the 40 by 40 button counts without a press before it. Of the four
        // messages only this one and the space key send a command.
        SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(60, 5));   // released outside
        SendMessageA(b, WM_KEYUP, VK_SPACE, 0);
        SendMessageA(b, WM_KEYUP, VK_RETURN, 0);
        ASSERT_EQ(btnLog().size(), 2u) << cls;
        for (const Posted& p : btnLog()) {
            EXPECT_EQ(p.wp, 77u);
            EXPECT_EQ(reinterpret_cast<HWND>(p.lp), b);
        }
        DestroyWindow(b);
    }
    DestroyWindow(parent);
}

TEST(Buttons, LibraryTextSplits)
{
    char lib[64], entry[64];
    EXPECT_TRUE(olbbtnSplit("shapes.olb::Star", lib, sizeof lib, entry, sizeof entry));
    EXPECT_STREQ(lib, "shapes.olb");
    EXPECT_STREQ(entry, "Star");
    EXPECT_FALSE(olbbtnSplit("no mark", lib, sizeof lib, entry, sizeof entry));
    EXPECT_FALSE(olbbtnSplit(nullptr, lib, sizeof lib, entry, sizeof entry));
}

TEST(ObjectLists, AppendAndOverlap)
{
    GmHandle a = newRect("A", 0), b = newRect("B", 100000), c = newRect("C", 0);
    EXPECT_FALSE(obIsOverlapped(a));
    obAppendList(a, b);
    EXPECT_EQ(obGetNext(a), b);
    EXPECT_FALSE(obIsOverlapped(a));
    // a is the head, yet c goes behind b: the list is followed to its end.
    obAppendList(a, c);
    EXPECT_EQ(obGetNext(b), c);
    // a and c lie at the same place, b far off. The search does not look back along the list, so
    // c, the last object, overlaps nothing.
    EXPECT_TRUE(obIsOverlapped(a));
    EXPECT_FALSE(obIsOverlapped(c));
    EXPECT_FALSE(obIsOverlapped(nullptr));
    obFreeTree(a);
}
