// Opening forms with their password checks, creating new ones, the form's
// file name and the fit-to-window mark.
#include <gtest/gtest.h>
#include "foundation/app.h"
#include "model/fopen.h"
#include "model/pwform.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
class OpenForms : public WarmTest {};

// The asker is a plain function without a context argument, so its answer and what it saw pass
// through globals.
int g_asked = 0;
int g_answer = 0;
HWND g_askOwner = nullptr;
int fakeAsk(HWND owner, const void*, int32_t, int)
{
    ++g_asked;
    g_askOwner = owner;
    return g_answer;
}

class Asker {
public:
    // Puts the fake question in place for the life of the object and resets the count, so each
    // case that makes its own Asker counts from 0. The destructor brings the earlier asker back,
    // also when an ASSERT leaves the test early.
    explicit Asker(int answer) : old_(frmSetPasswordAsker(fakeAsk)) { g_asked = 0; g_answer = answer; }
    ~Asker() { frmSetPasswordAsker(old_); }
private:
    FrmPwAskFn old_;
};
}  // namespace

TEST_F(OpenForms, NewFormHasOneFirstPageInBothPrograms)
{
    LeakCheck leaks;
    for (int runtime : {0, 1}) {
        appSetRuntime(runtime);
        GmHandle form = frmCreateNew(false);
        ASSERT_NE(form, nullptr) << runtime;
        EXPECT_EQ(frmGetPageCount(form), 1);
        {
            GmLock<FormRec> f(form);
            // The form already has its first page, but no page is current yet.
            EXPECT_EQ(f->curPage, -1);
        }
        PageEntry e = entryOf(form, 0);
        EXPECT_EQ(e.state, kPgdInMemory);
        EXPECT_TRUE(pgIsValid(e.page));
        frmFree(form);
    }
    // The mode is kept outside the form and would carry over into later tests.
    appSetRuntime(0);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(OpenForms, FileNameAndTitle)
{
    LeakCheck leaks;
    GmHandle form = frmNew();
    char out[MAX_PATH];
    EXPECT_FALSE(frmHasFileName(form));
    EXPECT_FALSE(frmGetFileName(form, out));
    EXPECT_TRUE(frmSetFileName(form, "C:\\forms\\a.qz"));
    EXPECT_TRUE(frmHasFileName(form));
    ASSERT_TRUE(frmGetFileName(form, out));
    EXPECT_STREQ(out, "C:\\forms\\a.qz");
    // Setting an empty name succeeds and takes the name away, unlike the call with no form, which
    // fails.
    EXPECT_TRUE(frmSetFileName(form, ""));
    EXPECT_FALSE(frmHasFileName(form));
    EXPECT_FALSE(frmSetFileName(nullptr, "x"));
    EXPECT_FALSE(frmHasTitle(form));
    GmHandle title = gmFromStr("T");
    // The call returns the form's handle, which replaces the old one. The title block stays with
    // the caller, who frees it while the form keeps its title.
    form = frmSetTitle(form, title);
    gmFree(title);
    EXPECT_TRUE(frmHasTitle(form));
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(OpenForms, FitWindowMarkIsAddedOnceAndRemoved)
{
    LeakCheck leaks;
    GmHandle page = pgNewRecord(nullptr);
    // Removing a mark that is not there must leave the page valid. The length taken afterwards is
    // the baseline for both comparisons below.
    page = pgSetFitWindow(page, false);
    const int32_t plain = header(page).length;
    EXPECT_FALSE(pgIsFitWindow(page));
    page = pgSetFitWindow(page, true);
    page = pgSetFitWindow(page, true);
    EXPECT_TRUE(pgIsFitWindow(page));
    EXPECT_EQ(pgGetResLen(page, kPgResFitWindow), 20);
    // The mark adds 6 bytes besides its 20 bytes of content. Setting it twice must not add 52.
    EXPECT_EQ(header(page).length, plain + 6 + 20);
    page = pgSetFitWindow(page, false);
    EXPECT_FALSE(pgIsFitWindow(page));
    EXPECT_EQ(header(page).length, plain);
    pgFree(page);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(OpenForms, PasswordChecksOnOpening)
{
    ScratchDir dir;
    const std::string path = dir.file("secret.qz");
    {
        GmHandle form = frmSetPassword(frmCreateNew(true), "Opensesame");
        ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
        frmFree(form);
    }
    // The password is accepted in capitals without a question. A wrong, empty or absent one leads
    // to one question, and its answer alone decides whether the form opens.
    struct Case {
        const char* given;
        int answer;
        int asked;
        bool opens;
    } cases[] = {
        {"OPENSESAME", 0, 0, true},
        {"wrong", 0, 1, false},
        {"wrong", 1, 1, true},
        {nullptr, 1, 1, true},
        {"", 0, 1, false},
    };
    for (const Case& c : cases) {
        LeakCheck leaks;
        Asker ask(c.answer);
        GmHandle page = nullptr;
        GmHandle form = qzfOpenFormChecked(nullptr, path.c_str(), 0, &page, c.given);
        EXPECT_EQ(form != nullptr, c.opens) << (c.given ? c.given : "(null)");
        EXPECT_EQ(page != nullptr, c.opens);
        EXPECT_EQ(g_asked, c.asked) << (c.given ? c.given : "(null)");
        // The page is not freed separately: with the leak count expected to be 0, it has to go
        // with the form.
        frmFree(form);
        EXPECT_EQ(leaks.delta(), 0);
    }
    // The runtime asks for the access key only; this form has none.
    appSetRuntime(1);
    {
        // The answer 0 would refuse the form if the question were put, so opening it with a wrong
        // password shows that it was not.
        Asker ask(0);
        GmHandle form = qzfOpenFormCheckedNoPage(nullptr, path.c_str(), 0, "wrong");
        EXPECT_NE(form, nullptr);
        EXPECT_EQ(g_asked, 0);
        frmFree(form);
    }
    appSetRuntime(0);
    MsgRecorder boxes;
    EXPECT_EQ(qzfOpenFormChecked(nullptr, dir.file("none.qz").c_str(), 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(OpenForms, PageTitlesOfAProtectedFormAskUnderTheMainWindow)
{
    ScratchDir dir;
    const std::string path = dir.file("titled.qz");
    {
        GmHandle form = frmSetPassword(frmCreateNew(true), "Opensesame");
        GmHandle page = pgSetTitle(pgNewRecord(nullptr), "Second");
        frmAddPage(form, page);
        ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
        frmFree(form);
    }
    // The window has no WS_VISIBLE style and stays hidden. It is needed only as a real handle that
    // can be recognised as the owner.
    HWND main = CreateWindowA("STATIC", "main", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    const HWND oldOwner = msgDefaultOwner();
    const std::string oldTitle = msgTitle();
    msgInit(main, oldTitle.c_str());
    GmHandle pathBlock = gmFromStr(path.c_str());
    struct { int answer; const char* titles; int16_t count; } cases[] = {
        {1, "1. \x1b" "2. Second\x1b", 2},
        {0, nullptr, 0},
    };
    for (const auto& c : cases) {
        LeakCheck leaks;
        Asker ask(c.answer);
        g_askOwner = nullptr;
        // Starting at -1 shows that the count is really written, also as 0 when the form is
        // refused.
        int16_t count = -1;
        // No owner is passed, so the question has to fall back on the default owner that msgInit
        // set above.
        GmHandle titles = qzfFormPageTitlesNumbered(nullptr, pathBlock, &count);
        EXPECT_EQ(g_asked, 1);
        EXPECT_EQ(g_askOwner, main);
        EXPECT_EQ(count, c.count);
        if (c.titles) {
            GmLock<char> t(titles);
            ASSERT_TRUE(t);
            EXPECT_EQ(std::string(t.get()), c.titles);
        } else {
            EXPECT_EQ(titles, nullptr);
        }
        gmFree(titles);
        EXPECT_EQ(leaks.delta(), 0);
    }
    gmFree(pathBlock);
    // The former owner is put back before the window is destroyed, so the default does not name a
    // dead window in between.
    msgInit(oldOwner, oldTitle.c_str());
    DestroyWindow(main);
}
