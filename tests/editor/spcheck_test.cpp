// The spell check of an open edit over a tiny word list: a clean text, the
// dialog with its suggestions, Replace and Replace All, a bold letter inside
// a word, a trailing apostrophe, an unknown replacement, Add, Ignore All,
// over-long words, a second check while one runs, Cancel, failures while the
// engine opens (every lexicon and the session closed again), the languages
// offered and the list file.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <string>
#include <vector>
#include "editor/lexapi.h"
#include "editor/spcheck.h"
#include "editor/spdict.h"
#include "tests/editor/txedit_fixture.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {

// The temp path ends in a backslash, so the name is joined on directly. CreateDirectoryA simply
// fails when the folder is already there, so files from an earlier run or test survive; SetUp has
// to clear the ones that matter.
std::string folder(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    std::string d = std::string(dir) + name;
    CreateDirectoryA(d.c_str(), nullptr);
    CreateDirectoryA((d + "\\lex").c_str(), nullptr);
    return d;
}

// Binary mode keeps each "\n" a single byte, which the exact comparisons of list and dictionary
// files depend on; truncation drops whatever the file held before.
void spCheckWriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string spCheckReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The first line is the header that the personal dictionary also starts with. The tests expect
// exact suggestion lists from these words ("teh" gives tea, ten, the), so a word added here can
// change those results.
const char kWords[] = "QZLEX 1\nI\nreceive\nrelieve\nthe\ntea\nten\nletter\ndogs\na\n";

// The WM_COMMAND ids and lParams the edit window receives.
std::vector<std::pair<int, LPARAM>>& commands()
{
    static std::vector<std::pair<int, LPARAM>> c;
    return c;
}
// The procedure the host had before SetUp. recordingProc passes every message on to it, and
// TearDown puts it back.
WNDPROC g_hostProc = nullptr;
LRESULT CALLBACK recordingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // LOWORD keeps the id and drops the notification code in the high word. Recording does not
    // consume the message.
    if (msg == WM_COMMAND) commands().push_back({LOWORD(wp), lp});
    return CallWindowProcA(g_hostProc, w, msg, wp, lp);
}

// Gives each test a known word list, no personal dictionary, a freshly made list file and a host
// window whose commands are recorded. The two folders are shared by all tests of the class, so a
// test that adds another lexicon has to delete it again.
class SpCheck : public TxEditFixture {
protected:
    std::string main = folder("spcheck_main");
    std::string user = folder("spcheck_user");
    MsgRecorder boxes;

    void SetUp() override
    {
        TxEditFixture::SetUp();
        // Written anew for each test, since some tests overwrite or delete this lexicon.
        spCheckWriteFile(main + "\\lex\\en_us.qzl", kWords);
        DeleteFileA((main + "\\lex\\en_gb.qzl").c_str());
        // A word added by an earlier test would otherwise still count as known, and an old list
        // file could select another personal dictionary.
        DeleteFileA((user + "\\~custom.TLX").c_str());
        DeleteFileA((user + "\\~qzdic.log").c_str());
        // Has to follow the file work above: this call picks the language from the lexicons
        // present and writes a new list file when there is none.
        spInitDictionaries(nullptr, main.c_str(), user.c_str(), 0);
        g_hostProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingProc)));
        // Cleared once the recording procedure is in place, so a test sees just the commands of
        // its own actions.
        commands().clear();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, the base fixture last, because the host window
        // belongs to it.
        SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hostProc));
        spFreeDictionaries();
        TxEditFixture::TearDown();
    }
    // The texts of the recorded boxes in the order they were shown, so a comparison checks both
    // the wording and the sequence, and fails on an extra box.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const RecordedBox& b : boxes.boxes()) out.push_back(b.text);
        return out;
    }
};

TEST_F(SpCheck, CleanTextNeverOpensTheDialog)
{
    open("Growing", "I receive the letter.");
    // An empty script: stepsRun staying 0 is the proof that no dialog came up.
    DialogDriver driver({});
    EXPECT_EQ(1, spCheckCmd(host, 1));
    EXPECT_EQ(0u, driver.stepsRun());
    EXPECT_EQ((std::vector<std::string>{"Spell check completed"}), texts());
    // The whole vector is compared, so a second 718 or any other WM_COMMAND would fail too. A
    // cancelled check sends the same pair, so 718 with 1 does not tell a completed check from a
    // cancelled one.
    EXPECT_EQ((std::vector<std::pair<int, LPARAM>>{{718, 1}}), commands());
    EXPECT_FALSE(spIsBusy());
    // Without the completion message (719's lParam 0).
    boxes.clear();
    EXPECT_EQ(1, spCheckCmd(host, 0));
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(SpCheck, ReplaceAndReplaceAll)
{
    open("Growing", "I recieve teh letter teh");
    // Three wrong words but two steps: Replace settles "recieve", and Replace All on the first
    // "teh" also changes the one at the end of the line. The second step types "the" itself
    // because that word stands last among the suggestions.
    DialogDriver driver({dlgPress(kSpDlgReplace), dlgSetPress(kSpDlgReplaceWith, "the", kSpDlgReplaceAll)});
    EXPECT_EQ(1, spCheckCmd(host, 1));
    ASSERT_EQ(2u, driver.stepsRun());
    const DlgSnapshot& first = driver.seen(0).before;
    EXPECT_EQ("Spell Check", first.caption);
    EXPECT_EQ("recieve", first.text(kSpDlgWord));
    // The replacement field starts out with the first suggestion, so a plain press of Replace in
    // the first step is enough to get "receive".
    EXPECT_EQ("receive", first.text(kSpDlgReplaceWith));
    EXPECT_EQ((std::vector<std::string>{"receive", "relieve"}), first.items(kSpDlgSuggestions));
    EXPECT_TRUE(first.at(kSpDlgReplace).enabled);
    EXPECT_EQ("teh", driver.seen(1).before.text(kSpDlgWord));
    // The order differs from the word list, where "the" comes before "tea" and "ten".
    EXPECT_EQ((std::vector<std::string>{"tea", "ten", "the"}), driver.seen(1).before.items(kSpDlgSuggestions));
    EXPECT_FALSE(driver.overran());
    EXPECT_EQ("I receive the letter the", rt(lines()));
    EXPECT_EQ((std::vector<std::string>{"Spell check completed"}), texts());
    EXPECT_EQ((std::vector<std::pair<int, LPARAM>>{{718, 1}}), commands());
}

TEST_F(SpCheck, BoldMiddleLetterIsOneWordAndKeepsItsCode)
{
    open("Growing", Rt().t("I re").code(kTxBoldOn).t("c").code(kTxBoldOff).t("ieve").s());
    // The dialog must show the seven letters as one word although two bold codes split them in the
    // text.
    DialogDriver driver({dlgPress(kSpDlgReplace)});
    EXPECT_EQ(1, spCheckCmd(host, 0));
    ASSERT_EQ(1u, driver.stepsRun());
    EXPECT_EQ("recieve", driver.seen(0).before.text(kSpDlgWord));
    // The pair of codes put after the word switch bold on and off again: the
    // editor drops such an empty pair.
    EXPECT_EQ("I receive", rt(lines()));
    // A bold start inside the word stays in force after the replacement.
    setText(Rt().t("I re").code(kTxBoldOn).t("cieve now").s());
    DialogDriver again({dlgPress(kSpDlgReplace)});
    EXPECT_EQ(1, spCheckCmd(host, 0));
    // The new word is put in whole and the code that stood inside the old one follows it, so "re",
    // bold, "cieve" becomes "receive", bold. Just the text after the word is bold now.
    EXPECT_EQ(Rt().t("I receive").code(kTxBoldOn).t(" now").s(), rt(lines()));
}

TEST_F(SpCheck, TrailingApostropheChecksTheStem)
{
    // The word scan keeps a trailing apostrophe, giving "dogs'", while the list holds just "dogs".
    // No dialog step therefore means the word was looked up without its apostrophe.
    open("Growing", "the dogs' letter");
    DialogDriver driver({});
    EXPECT_EQ(1, spCheckCmd(host, 1));
    EXPECT_EQ(0u, driver.stepsRun());
}

TEST_F(SpCheck, UnknownReplacementAsksAndCancelKeepsWaiting)
{
    open("Growing", "I recieve");
    // The answer for the question box that the unknown replacement brings up; it has to be set
    // before the check starts, as the check does not return until the dialog is done.
    boxes.answer(IDCANCEL);
    DialogDriver driver({dlgSetPress(kSpDlgReplaceWith, "recieved", kSpDlgReplace), dlgPress(kSpDlgIgnore)});
    EXPECT_EQ(1, spCheckCmd(host, 1));
    ASSERT_EQ(2u, driver.stepsRun());
    // Cancel in the question box refuses the replacement but does not end the dialog: it is still
    // open after the first step, and the second step finds the same word waiting.
    EXPECT_TRUE(driver.seen(0).after.open);
    EXPECT_EQ("recieve", driver.seen(1).before.text(kSpDlgWord));
    EXPECT_EQ("I recieve", rt(lines()));
    EXPECT_EQ((std::vector<std::string>{"The replace word is not in the dictionary.  Use it anyway?",
                                        "Spell check completed"}),
              texts());
}

TEST_F(SpCheck, AddWritesThePersonalDictionaryAndIgnoreAllLastsOneCheck)
{
    open("Growing", "zorp blick zorp blick");
    // Four words, two steps: Add on the first "zorp" covers the second one, and Ignore All does
    // the same for "blick".
    DialogDriver driver({dlgPress(kSpDlgAdd), dlgPress(kSpDlgIgnoreAll)});
    EXPECT_EQ(1, spCheckCmd(host, 0));
    EXPECT_EQ(2u, driver.stepsRun());
    // The dictionary did not exist before the check, so Add has to produce the header line as well
    // as the word.
    EXPECT_EQ("QZLEX 1\nzorp\n", spCheckReadFile(user + "\\~custom.TLX"));
    // The next check knows "zorp"; "blick" is asked again.
    DialogDriver again({dlgPress(kSpDlgIgnoreAll)});
    EXPECT_EQ(1, spCheckCmd(host, 0));
    ASSERT_EQ(1u, again.stepsRun());
    EXPECT_EQ("blick", again.seen(0).before.text(kSpDlgWord));
}

TEST_F(SpCheck, OverLongWords)
{
    // 130 characters are over the limit named in the message. The word gets a box instead of the
    // dialog, and the check still goes on to its completion message.
    open("Growing", "the " + std::string(130, 'x') + " tea");
    DialogDriver none({});
    EXPECT_EQ(1, spCheckCmd(host, 1));
    EXPECT_EQ((std::vector<std::string>{"Word length exceeds 127", "Spell check completed"}), texts());
    boxes.clear();
    // 70 characters are under that limit, so the dialog does open, but with no suggestions and
    // with both replace buttons disabled; Ignore still works.
    setText("the " + std::string(70, 'x') + " tea");
    DialogDriver driver({dlgPress(kSpDlgIgnore)});
    EXPECT_EQ(1, spCheckCmd(host, 0));
    ASSERT_EQ(1u, driver.stepsRun());
    EXPECT_EQ(std::string(70, 'x'), driver.seen(0).before.text(kSpDlgWord));
    EXPECT_TRUE(driver.seen(0).before.items(kSpDlgSuggestions).empty());
    EXPECT_FALSE(driver.seen(0).before.at(kSpDlgReplace).enabled);
    EXPECT_FALSE(driver.seen(0).before.at(kSpDlgReplaceAll).enabled);
}

TEST_F(SpCheck, SecondCheckWhileOneRunsAndCancel)
{
    open("Growing", "I recieve");
    // Start values that a call could not leave by accident: second must turn into 0, while
    // finished must still be 7, showing that the refused call does not write its out parameter.
    int second = -1, finished = 7;
    DlgStep step;
    // The step runs while the first check waits in its dialog, so the second call really does come
    // in the middle of a check. Cancel then ends the first one.
    step.run([&](HWND) { second = spCheckField(host, 1, &finished); }).press(kSpDlgCancel);
    DialogDriver driver({step});
    // Cancelling still returns 1; 0 is the result of a check that could not start.
    EXPECT_EQ(1, spCheckCmd(host, 1));
    EXPECT_EQ(0, second);
    EXPECT_EQ(7, finished);
    // Just the refusal is shown. After Cancel there is no completion message, although this check
    // asked for one.
    EXPECT_EQ((std::vector<std::string>{"Spell check resource is currently used by other window"}), texts());
    // 736 comes first, from the refused second call, and 718 follows when the first check ends.
    EXPECT_EQ((std::vector<std::pair<int, LPARAM>>{{736, 0}, {718, 1}}), commands());
    EXPECT_EQ("I recieve", rt(lines()));
    EXPECT_EQ(nullptr, spGetDialog());
}

// A fake engine that fails one call and counts what is open.
struct FakeEngine {
    static int failAt;  // 0 session, 1 main, 2 personal, 3 replacement, 4 ignore
    // Raised by a successful open and lowered by a close, so both are back at 0 when the caller
    // has closed all it opened. An extra close would show as a negative count.
    static int sessions, lexicons;
    // The comma expression counts the session and then yields 1 as its id. The failing branch
    // returns -1 without counting, since there is nothing to close.
    static int16_t openSession() { return failAt == 0 ? -1 : (++sessions, 1); }
    static int16_t closeSession(int16_t) { return --sessions, 0; }
    // Any kind other than the main one counts as the personal lexicon here. Ids come from the
    // count before it is raised, so the first lexicon gets id 0 and the caller must treat 0 as a
    // valid, open lexicon.
    static int16_t openLex(int16_t, const char*, int16_t kind)
    {
        if ((kind == kLexMain && failAt == 1) || (kind != kLexMain && failAt == 2)) return -3;
        return static_cast<int16_t>(lexicons++);
    }
    static int16_t createLex(int16_t, const char* path, int16_t kind, int16_t)
    {
        // A path marks the personal dictionary; without one the kind separates the ignore lexicon
        // from the replacement lexicon. Step 2 fails here as well as in openLex, so it does not
        // matter which of the two calls the check uses for the personal file.
        const int step = path && *path ? 2 : kind == kLexIgnore ? 4 : 3;
        if (step == failAt) return -3;
        return static_cast<int16_t>(lexicons++);
    }
    static int16_t checkWord(int16_t, int32_t, const char*, char*, int16_t) { return 0; }
    static int16_t suggest(int16_t, const char*, int16_t, char* out, int16_t, int16_t*, int16_t) { return *out = 0, 0; }
    static int16_t addToLex(int16_t, int16_t, const char*, const char*) { return 0; }
    static int16_t closeLex(int16_t, int16_t) { return --lexicons, 0; }
};
int FakeEngine::failAt = 0, FakeEngine::sessions = 0, FakeEngine::lexicons = 0;

TEST_F(SpCheck, FailureWhileOpeningClosesEverythingOpened)
{
    // Filled by position, so the order must follow the fields of LexOps.
    static const LexOps fake = {FakeEngine::openSession, FakeEngine::closeSession, FakeEngine::openLex,
                                FakeEngine::createLex,   FakeEngine::checkWord,    FakeEngine::suggest,
                                FakeEngine::addToLex,    FakeEngine::closeLex};
    open("Growing", "I receive");
    // The former table is kept and put back at the end. The loop uses EXPECT and no ASSERT,
    // because an early return would leave the fake engine in place for later tests.
    const LexOps* old = lexSetOps(&fake);
    struct Case { int failAt; const char* text; } cases[] = {
        {0, "Error initializing spell check"},      {1, "Error opening main dictionary"},
        {2, "Error opening personal dictionary"},   {3, "Error opening replacement dictionary"},
        {4, "Error opening ignore dictionary"},
    };
    for (const Case& c : cases) {
        FakeEngine::failAt = c.failAt;
        // Reset for each case, so a leak in one case is not carried into the next.
        FakeEngine::sessions = FakeEngine::lexicons = 0;
        boxes.clear();
        commands().clear();
        EXPECT_EQ(0, spCheckCmd(host, 1)) << c.failAt;
        EXPECT_EQ((std::vector<std::string>{c.text}), texts());
        // With failAt 0 there is nothing to close. In the later cases a session is already open
        // when a lexicon fails, and both counts must come back to 0.
        EXPECT_EQ(0, FakeEngine::sessions) << c.failAt;
        EXPECT_EQ(0, FakeEngine::lexicons) << c.failAt;
        EXPECT_TRUE(commands().empty());
        EXPECT_FALSE(spIsBusy());
    }
    lexSetOps(old);
}

TEST_F(SpCheck, ForeignMainLexiconAndUnwritablePersonalDictionary)
{
    open("Growing", "I receive");
    // The file exists but lacks the header line, so this checks the refusal of its content, not of
    // a missing file.
    spCheckWriteFile(main + "\\lex\\en_us.qzl", "PK\3\4 not a word list");
    EXPECT_EQ(0, spCheckCmd(host, 1));
    EXPECT_EQ((std::vector<std::string>{"Error opening main dictionary"}), texts());
    // The good list is put back first, so the second failure can come from the personal dictionary
    // alone.
    spCheckWriteFile(main + "\\lex\\en_us.qzl", kWords);
    boxes.clear();
    spSetPersonalName("missing");
    // A folder under the dictionary's own file name: the file can be neither opened nor created
    // there.
    const std::string blocked = user + "\\missing.TLX";
    CreateDirectoryA(blocked.c_str(), nullptr);
    EXPECT_EQ(0, spCheckCmd(host, 1));
    EXPECT_EQ((std::vector<std::string>{"Error opening personal dictionary"}), texts());
    RemoveDirectoryA(blocked.c_str());
}

TEST_F(SpCheck, LanguagesAndNoWordList)
{
    spCheckWriteFile(main + "\\lex\\fr.qzl", kWords);
    EXPECT_EQ((std::vector<int>{0, 4}), spPresentLanguages());
    // 0 and 4 are the languages present. A stored 4 is kept, while 1 (no file), 9 and -1 (no such
    // language) fall back to 0.
    struct Case { int stored; int16_t index; } cases[] = {{1, 0}, {4, 4}, {9, 0}, {-1, 0}, {0, 0}};
    for (const Case& c : cases) {
        spInitDictionaries(nullptr, main.c_str(), user.c_str(), c.stored);
        EXPECT_EQ(c.index, spGetLanguageIndex()) << c.stored;
    }
    // Now the stored 0 has no file either, and the choice moves to the one language left, 4.
    DeleteFileA((main + "\\lex\\en_us.qzl").c_str());
    spInitDictionaries(nullptr, main.c_str(), user.c_str(), 0);
    EXPECT_EQ(4, spGetLanguageIndex());
    DeleteFileA((main + "\\lex\\fr.qzl").c_str());
    open("Growing", "I receive");
    EXPECT_EQ(0, spCheckCmd(host, 1));
    EXPECT_EQ(0, spChooseLanguage(host));
    // The same text twice, once from the check and once from the language choice, which both
    // return 0.
    EXPECT_EQ((std::vector<std::string>{"No word list is installed, so spelling cannot be checked.",
                                        "No word list is installed, so spelling cannot be checked."}),
              texts());
}

TEST_F(SpCheck, ListFileAndPersonalNames)
{
    // SetUp wrote a new list file.
    EXPECT_EQ(std::string("~custom\n\0", 9), spCheckReadFile(user + "\\~qzdic.log"));
    EXPECT_EQ("~custom", spPersonalName());
    // The first two rows share a list and differ in whether the .TLX file exists: the first name
    // is taken when it does, else the default. The rows with path separators must give the default
    // too.
    struct Case { std::string list; bool fileThere; std::string name; } cases[] = {
        {"mine\nother\n", true, "mine"},
        {"mine\nother\n", false, "~custom"},
        {"..\\..\\evil\n", true, "~custom"},
        {"sub/evil\n", true, "~custom"},
        {std::string(40, 'a') + "\n", false, "~custom"},
    };
    for (const Case& c : cases) {
        spCheckWriteFile(user + "\\~qzdic.log", c.list);
        const std::string tlx = user + "\\" + spListFirstName(reinterpret_cast<const uint8_t*>(c.list.data()),
                                                              c.list.size()) + ".TLX";
        // Cuts the name back out of the path: 5 is the separator plus ".TLX", so "\mine.TLX" with
        // 9 characters leaves 4. The name check keeps the test from creating a file outside the
        // user folder.
        if (c.fileThere && spDictNameAllowed(tlx.substr(user.size() + 1, tlx.size() - user.size() - 5)))
            spCheckWriteFile(tlx, "QZLEX 1\n");
        spInitDictionaries(nullptr, main.c_str(), user.c_str(), 0);
        EXPECT_EQ(c.name, spPersonalName()) << c.list;
        if (c.fileThere) DeleteFileA(tlx.c_str());
    }
    // The setter applies the name rule too, not just the reading of the list file.
    spSetPersonalName("..");
    EXPECT_EQ("~custom", spPersonalName());
}

}  // namespace

namespace {

TEST_F(SpCheck, LanguageDialogListsOnlyPresentFiles)
{
    spCheckWriteFile(main + "\\lex\\de.qzl", kWords);
    // 1000 is the control holding the language names; the entry is picked by its text, as its
    // position depends on which files are present.
    DialogDriver driver({DlgStep().selectText(1000, "German").press(IDOK)});
    EXPECT_EQ(1, spChooseLanguage(host));
    ASSERT_EQ(1u, driver.stepsRun());
    EXPECT_EQ("Select Dictionary Language", driver.seen(0).before.caption);
    EXPECT_EQ((std::vector<std::string>{"American English", "German"}), driver.seen(0).before.items(1000));
    EXPECT_EQ(6, spGetLanguageIndex());
    EXPECT_EQ(main + "\\lex\\de.qzl", spMainLexPath());
    // SetUp does not remove this file, and the test of the present languages expects exactly 0 and
    // 4.
    DeleteFileA((main + "\\lex\\de.qzl").c_str());
}

TEST_F(SpCheck, DictionaryDialogWritesTheListBack)
{
    DialogDriver driver({dlgSetPress(100, "mine", IDOK)});
    EXPECT_EQ(1, spChooseDictionary(host));
    ASSERT_EQ(1u, driver.stepsRun());
    EXPECT_EQ("Custom Dictionaries", driver.seen(0).before.caption);
    EXPECT_EQ("mine", spPersonalName());
    // The typed name is added after the existing one and still becomes the current dictionary. The
    // zero byte of a freshly made list file is gone.
    EXPECT_EQ("~custom\nmine\n", spCheckReadFile(user + "\\~qzdic.log"));
    EXPECT_EQ(user + "\\mine.TLX", spPersonalPath());
    // A name reaching outside the user folder is refused.
    DialogDriver evil({dlgSetPress(100, "..\\evil", IDOK)});
    // The dialog itself still returns 1. The refused name leads to the default, not back to
    // "mine", which was current before.
    EXPECT_EQ(1, spChooseDictionary(host));
    EXPECT_EQ("~custom", spPersonalName());
    // No list file: nothing to choose from.
    DeleteFileA((user + "\\~qzdic.log").c_str());
    EXPECT_EQ(0, spChooseDictionary(host));
}

}  // namespace

namespace {

TEST_F(SpCheck, DialogRectangleRememberedAndKept)
{
    // The remembered rectangle outlives a check, so it is cleared first; with none remembered
    // there is nothing to save and the call returns 0.
    spSetDlgRect(nullptr);
    char text[260] = "unchanged";
    EXPECT_EQ(0, spSaveDlgPos(text));
    open("Growing", "I recieve");
    RECT shown = {};
    DlgStep step;
    // Taken while the dialog is still on screen, to compare with what is remembered after it
    // closes.
    step.run([&](HWND dlg) { GetWindowRect(dlg, &shown); }).press(kSpDlgCancel);
    DialogDriver driver({step});
    EXPECT_EQ(1, spCheckCmd(host, 0));
    RECT kept = {};
    ASSERT_TRUE(spGetDlgRect(&kept));
    EXPECT_TRUE(EqualRect(&shown, &kept));
    // The rectangle as text and back.
    ASSERT_EQ(1, spSaveDlgPos(text));
    // Cleared so that the rectangle found below can come just from the text.
    spSetDlgRect(nullptr);
    ASSERT_EQ(1, spLoadDlgPos(text));
    RECT back = {};
    ASSERT_TRUE(spGetDlgRect(&back));
    EXPECT_TRUE(EqualRect(&kept, &back));
    // The next dialog opens at the remembered corner with its own size.
    const RECT corner = {40, 50, 45, 55};
    // The rectangle is a mere 5 by 5, so a dialog that took its size from it would fail the width
    // check below.
    spSetDlgRect(&corner);
    DlgStep again;
    again.run([&](HWND dlg) { GetWindowRect(dlg, &shown); }).press(kSpDlgCancel);
    DialogDriver second({again});
    EXPECT_EQ(1, spCheckCmd(host, 0));
    EXPECT_EQ(40, shown.left);
    EXPECT_EQ(50, shown.top);
    EXPECT_EQ(kept.right - kept.left, shown.right - shown.left);
    EXPECT_EQ(0, spLoadDlgPos("not a rectangle"));
}

}  // namespace
