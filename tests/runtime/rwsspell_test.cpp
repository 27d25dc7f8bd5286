// Spelling in a real runtime page window over the order form and a tiny
// word list: Check... outside an edit only says so; in the box being typed
// in it checks that box's edit; 719 ends the edit after its check; the
// field check walks the text boxes one after another, each opened without
// its whole text selected, and stops at Cancel or at a box that will not
// be left.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <fstream>
#include <string>
#include <vector>
#include "editor/spcheck.h"
#include "editor/spdict.h"
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txsel.h"
#include "fillin/fisbuild.h"
#include "fillin/ibinplace.h"
#include "fillin/ibmsgtext.h"
#include "fillin/ibvalue.h"
#include "richtext/txtext.h"
#include "runtime/rmwcmd.h"
#include "runtime/rwsforms.h"
#include "runtime/rwsspell.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "tests/runtime/rttest_help.h"

using namespace fistest;

namespace {
// The order form's boxes.
const int16_t kCustomer = 0, kQty = 1, kNotes = 4;

const char kWords[] = "QZLEX 1\nI\nreceive\nrelieve\nthe\ntea\nten\nletter\nit\nend\nnone\n";

std::string spellTempPath(const std::string& name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void spellTypeText(HWND view, const char* text)
{
    for (const char* c = text; *c; ++c) SendMessageA(view, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

// The text of the open edit.
std::string spellEditText(HWND view)
{
    GmHandle obj = txBuildEditObj(view);
    GmHandle t = obj ? txGetPlainText(obj) : nullptr;
    if (!t) return std::string();
    std::string s;
    {
        GmLock<char> p(t);
        s.assign(p.get(), strnlen(p.get(), gmSize(t)));
    }
    gmFree(t);
    return s;
}

std::vector<std::string> texts(const MsgRecorder& rec)
{
    std::vector<std::string> out;
    for (const RecordedBox& b : rec.boxes()) out.push_back(b.type == kMsgBeep ? "<beep>" : b.text);
    return out;
}

// The words the dialog showed, step by step (a step that found the dialog
// already gone saw none).
std::vector<std::string> shownWords(const DialogDriver& d)
{
    std::vector<std::string> out;
    for (const DlgSeen& s : d.seen())
        if (s.before.open) out.push_back(s.before.text(kSpDlgWord));
    return out;
}

struct RtSpell : testing::Test {
    HWND host = nullptr;
    HWND client = nullptr;
    std::string path;
    std::string main = spellTempPath("rwsspell_main"), user = spellTempPath("rwsspell_user");
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        path = spellTempPath("rwsspell_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".qz";
        ASSERT_TRUE(CopyFileA(orderSample().c_str(), path.c_str(), FALSE));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        CreateDirectoryA(main.c_str(), nullptr);
        CreateDirectoryA((main + "\\lex").c_str(), nullptr);
        CreateDirectoryA(user.c_str(), nullptr);
        writeFile(main + "\\lex\\en_us.qzl", kWords);
        DeleteFileA((user + "\\~custom.TLX").c_str());
        DeleteFileA((user + "\\~qzdic.log").c_str());
        spInitDictionaries(nullptr, main.c_str(), user.c_str(), 0);
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        spFreeDictionaries();
        DeleteFileA(path.c_str());
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
    HWND openOrder()
    {
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        return doc ? docGetView(doc) : nullptr;
    }
    // Box n opened for typing and the text typed into it.
    static void typeInto(HWND page, int16_t n, const char* text)
    {
        ASSERT_TRUE(ibActivate(page, n, PagePoint{0, 0}));
        ASSERT_EQ(n, fisGetEditBox(page));
        SendMessageA(page, WM_COMMAND, 495, 0);   // the box's own text cleared first
        spellTypeText(page, text);
    }
    static void setText(HWND page, int16_t n, const char* text)
    {
        ASSERT_GE(ibSetValueTextAt(page, n, text, static_cast<int32_t>(strlen(text)) + 1), 0);
    }
};
}  // namespace

// Without an open edit Check... says where it works and checks nothing.
TEST_F(RtSpell, CheckOutsideAnEditOnlySaysWhereItWorks)
{
    MsgRecorder rec;
    HWND page = openOrder();
    ASSERT_NE(page, nullptr);
    // The first field's edit, open since the page opened, ended.
    SendMessageA(page, WM_COMMAND, 932, 0);
    ASSERT_EQ(-1, fisCurBox(page));
    DialogDriver driver({});
    SendMessageA(page, WM_COMMAND, kSpCmdCheck, 0);
    EXPECT_EQ(0u, driver.stepsRun());
    EXPECT_EQ((std::vector<std::string>{"<beep>", "Spell check is done only during text edit"}), texts(rec));
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONINFORMATION), rec.last().type);
    EXPECT_EQ(1, wsGetCmdResult(page));
    EXPECT_FALSE(spIsBusy());
}

// Typed into Customer, Check... (720) checks that edit: "recieve" with
// "receive" proposed, Replace; "teh", "the" typed, Replace All. The edit stays
// open on Customer and Tab commits the corrected text.
TEST_F(RtSpell, CheckInTheTypedBoxCorrectsItsText)
{
    MsgRecorder rec;
    HWND page = openOrder();
    ASSERT_NE(page, nullptr);
    typeInto(page, kCustomer, "I recieve teh letter");
    ASSERT_EQ("I recieve teh letter", spellEditText(page));
    DialogDriver driver({dlgPress(kSpDlgReplace), dlgSetPress(kSpDlgReplaceWith, "the", kSpDlgReplaceAll)});
    SendMessageA(page, WM_COMMAND, kSpCmdCheck, 0);
    pump();
    ASSERT_EQ(2u, driver.stepsRun());
    EXPECT_EQ("Spell Check", driver.seen(0).before.caption);
    EXPECT_EQ("recieve", driver.seen(0).before.text(kSpDlgWord));
    EXPECT_EQ("receive", driver.seen(0).before.text(kSpDlgReplaceWith));
    ASSERT_FALSE(driver.seen(0).before.items(kSpDlgSuggestions).empty());
    EXPECT_EQ("receive", driver.seen(0).before.items(kSpDlgSuggestions)[0]);
    EXPECT_EQ("teh", driver.seen(1).before.text(kSpDlgWord));
    EXPECT_EQ((std::vector<std::string>{"Spell check completed"}), texts(rec));
    EXPECT_EQ("I receive the letter", spellEditText(page));
    EXPECT_EQ(kCustomer, fisGetEditBox(page));
    SendMessageA(page, WM_COMMAND, 1, 0);   // Tab's command: the next field
    pump();
    EXPECT_EQ("I receive the letter", textOf(ibGetValue(page, kCustomer)));
    EXPECT_EQ(kQty, fisCurBox(page));
}

// The dispatcher's own 720 (as a script reaches it, past the edit's
// procedure) checks the edit open on its window as well.
TEST_F(RtSpell, DispatcherCheckTakesTheOpenEdit)
{
    MsgRecorder rec;
    HWND page = openOrder();
    ASSERT_NE(page, nullptr);
    typeInto(page, kCustomer, "teh end");
    DialogDriver driver({dlgSetPress(kSpDlgReplaceWith, "the", kSpDlgReplace)});
    EXPECT_EQ(1, rwsSpellMessage(page, 0));
    EXPECT_EQ((std::vector<std::string>{"teh"}), shownWords(driver));
    EXPECT_EQ("the end", spellEditText(page));
    EXPECT_EQ((std::vector<std::string>{"Spell check completed"}), texts(rec));
}

// 719 checks and then ends the edit: the corrected text is committed into
// the box; its lParam says whether the completion is told.
TEST_F(RtSpell, CheckThatEndsTheEditCommitsTheText)
{
    const struct {
        LPARAM lp;
        std::vector<std::string> boxes;
    } cases[] = {{0, {}}, {1, {"Spell check completed"}}};
    HWND page = openOrder();
    ASSERT_NE(page, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lp);
        MsgRecorder rec;
        typeInto(page, kCustomer, "I recieve it");
        DialogDriver driver({dlgPress(kSpDlgReplace)});
        SendMessageA(page, WM_COMMAND, kSpCmdCheckEnd, c.lp);
        pump();
        EXPECT_EQ((std::vector<std::string>{"recieve"}), shownWords(driver));
        EXPECT_EQ(c.boxes, texts(rec));
        EXPECT_EQ(nullptr, txGetEditObj());
        EXPECT_FALSE(fisIsTextEditing(page));
        EXPECT_EQ("I receive it", textOf(ibGetValue(page, kCustomer)));
    }
}

// 729 leaves nothing current, then checks Customer and Notes (the text
// boxes with values and tab stops) one after the other; each answer is
// committed when the check moves on. Notes selects its text when edited,
// which the check keeps from happening (the whole text would be selected
// once the check is over) and gives back afterwards.
TEST_F(RtSpell, FieldCheckWalksTheTextBoxes)
{
    const struct {
        const char* notes;
        std::vector<std::string> words;
    } cases[] = {{"teh end", {"recieve", "teh"}}, {"the end", {"recieve"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes);
        MsgRecorder rec;
        HWND page = openOrder();
        ASSERT_NE(page, nullptr);
        setText(page, kCustomer, "I recieve it");
        setText(page, kNotes, c.notes);
        const int32_t notesFlags = ibGetEditFlags(page, kNotes);
        ASSERT_EQ(0, notesFlags & kIbEditSelectAll);
        ibSetEditFlags(page, kNotes, notesFlags | kIbEditSelectAll);
        DialogDriver driver({dlgPress(kSpDlgReplace), dlgSetPress(kSpDlgReplaceWith, "the", kSpDlgReplace)});
        SendMessageA(page, WM_COMMAND, 729, 0);
        EXPECT_EQ(1, wsGetCmdResult(page));
        pump();
        EXPECT_EQ(c.words, shownWords(driver));
        EXPECT_EQ(0u, rec.count()) << rec.last().text;
        EXPECT_EQ("I receive it", textOf(ibGetValue(page, kCustomer)));
        // Notes is left open for typing, nothing selected, its flag back.
        EXPECT_EQ(kNotes, fisGetEditBox(page));
        EXPECT_EQ("the end", spellEditText(page));
        EXPECT_EQ(0, txHasSelection());
        EXPECT_EQ(notesFlags | kIbEditSelectAll, ibGetEditFlags(page, kNotes));
        ibSetEditFlags(page, kNotes, notesFlags);
        rec.answer(IDNO);
        EXPECT_TRUE(rmwCloseView(host, page));
        pump();
    }
}

// Cancel in the first box's check ends the walk: Notes is not checked.
TEST_F(RtSpell, FieldCheckStopsAtCancel)
{
    MsgRecorder rec;
    HWND page = openOrder();
    ASSERT_NE(page, nullptr);
    setText(page, kCustomer, "I recieve it");
    setText(page, kNotes, "teh end");
    DialogDriver driver({dlgPress(kSpDlgCancel)});
    EXPECT_EQ(1, rwsSpellCheckFields(page, 0));
    pump();
    ASSERT_LE(1u, driver.stepsRun());
    EXPECT_EQ("recieve", driver.seen(0).before.text(kSpDlgWord));
    // Notes never took the focus.
    EXPECT_EQ(kCustomer, fisCurBox(page));
    EXPECT_EQ("teh end", textOf(ibGetValue(page, kNotes)));
    EXPECT_EQ(0u, rec.count()) << rec.last().text;
}

// A current box that refuses to be left (Qty's rule refuses 0) stops the
// field check before it begins; a page without boxes has nothing to check.
TEST_F(RtSpell, FieldCheckNeedsBoxesAndALeftCurrentBox)
{
    MsgRecorder rec;
    HWND page = openOrder();
    ASSERT_NE(page, nullptr);
    setText(page, kCustomer, "I recieve it");
    typeInto(page, kQty, "0");
    DialogDriver driver({dlgPress(kSpDlgCancel)});
    EXPECT_EQ(0, rwsSpellCheckFields(page, 0));
    pump();
    EXPECT_EQ(0u, driver.stepsRun());
    EXPECT_EQ((std::vector<std::string>{"Quantity must be positive"}), texts(rec));
    EXPECT_EQ("I recieve it", textOf(ibGetValue(page, kCustomer)));
    EXPECT_EQ(kQty, fisCurBox(page));
    EXPECT_EQ(kQty, fisGetEditBox(page));

    HWND empty = newRtView(host, ibtest::formOf({{}}), WS_VISIBLE);
    fisBuildPage(empty, -1, false);
    fisEnterPage(empty);
    ASSERT_EQ(0, ibCount(empty));
    EXPECT_EQ(0, rwsSpellCheckFields(empty, 0));
}
