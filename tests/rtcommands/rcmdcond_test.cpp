// Conditions and message boxes: msg and the answers it leaves, if with its
// condition word, equations and else part, and the blank tests.
#include <gtest/gtest.h>
#include <string>
#include "rtcommands/rcmdbuffer.h"
#include "tests/rtcommands/rcmdcmdtest_util.h"
#include "workspace/wsview.h"

using namespace rcmdtest;
using fistest::textValue;

namespace {
// The tests see which command ran through the log: fax leaves "send page 114 0" and createrp "send
// page 9254 0". Box T holds "ab" and box N has no value, which gives the field tests one filled
// and one blank field.
struct RcmdCond : Commands {
    void SetUp() override
    {
        Commands::SetUp();
        installPages({{fistest::boxes({{3, "T", textValue("ab")}, {4, "N", nullptr}}), 2}});
    }
    std::string boxTexts()
    {
        std::string out;
        // Joins the texts in the order shown, so boxes "a" and "b" give "a | b". Clearing
        // afterwards makes each call cover only the boxes since the last one.
        for (const RecordedBox& b : boxes.boxes()) out += (out.empty() ? "" : " | ") + b.text;
        boxes.clear();
        return out;
    }
};
}  // namespace

TEST_F(RcmdCond, CancelInAMessageBoxEndsTheScript)
{
    struct Case {
        int button;
        int result;
        const char* log;
    };
    // On Cancel the script stops with result 10 before it reaches fax, so the log stays empty. On
    // OK the ifcancel line does nothing, the script runs on to fax and ends with 1.
    const Case cases[] = {{IDCANCEL, 10, ""}, {IDOK, 1, "send page 114 0"}};
    for (const Case& c : cases) {
        boxes.answer(c.button);
        EXPECT_EQ(script("msg -OC Go on?\r\nifcancel end\r\nfax"), c.result);
        EXPECT_EQ(log.take(), c.log);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Go on?");
        EXPECT_EQ(boxes.last().caption, std::string(msgTitle()) + " Message");
        // The mask leaves only the button set and the icon; other style bits are not checked.
        EXPECT_EQ(boxes.last().type & (MB_TYPEMASK | MB_ICONMASK), unsigned(MB_OKCANCEL | MB_ICONQUESTION));
        EXPECT_EQ(boxes.last().owner, view);
        boxes.clear();
    }
}

TEST_F(RcmdCond, MessageBoxAnswers)
{
    struct Case {
        const char* line;
        int button;
        unsigned type;
        int answer;
    };
    // The answers stored are 1 for OK, 2 for Yes, -2 for No and -1 for Cancel; a button outside
    // these, such as IDABORT, stores 0. The options work in either case, and with -OC -YN the OK
    // and Cancel buttons are shown.
    const Case cases[] = {
        {"msg Hello", IDOK, MB_OK | MB_ICONINFORMATION, 1},
        {"msg -YN Sure?", IDYES, MB_YESNO | MB_ICONQUESTION, 2},
        {"msg -yn Sure?", IDNO, MB_YESNO | MB_ICONQUESTION, -2},
        {"msg -YNC Save?", IDCANCEL, MB_YESNOCANCEL | MB_ICONQUESTION, -1},
        {"msg -OC -YN Both?", IDOK, MB_OKCANCEL | MB_ICONQUESTION, 1},
        {"msg -YN Odd?", IDABORT, MB_YESNO | MB_ICONQUESTION, 0},
    };
    for (const Case& c : cases) {
        boxes.answer(c.button);
        EXPECT_EQ(line(c.line), 1) << c.line;
        ASSERT_EQ(boxes.count(), 1u) << c.line;
        EXPECT_EQ(boxes.last().type & (MB_TYPEMASK | MB_ICONMASK), c.type) << c.line;
        EXPECT_EQ(fisGetDialogAnswer(view), c.answer) << c.line;
        boxes.clear();
    }
    const char* tests[] = {"ifok fax", "ifcancel fax", "ifyes fax", "ifno fax"};
    // In the same order as tests, so the command must run only where a equals t. With answer -1,
    // for example, only "ifcancel fax" logs anything.
    const int answers[] = {1, -1, 2, -2};
    for (int a = 0; a < 4; ++a) {
        for (int t = 0; t < 4; ++t) {
            // Set again before each line, so no test word depends on what the line before it left
            // behind.
            fisSetDialogAnswer(view, static_cast<int16_t>(answers[a]));
            EXPECT_EQ(line(tests[t]), 1);
            EXPECT_EQ(log.take(), a == t ? "send page 114 0" : "") << tests[t] << " " << answers[a];
        }
    }
}

TEST_F(RcmdCond, MessageTextsFromPartsAndTheBuffer)
{
    // The parts are joined by +: quoted text, the value of field T, and an empty pair of quotes
    // that becomes a line break, giving "Value: ab", a new line and "end".
    EXPECT_EQ(line("msg -CTC \"Value: \" + T + \"\" + \"end\""), 1);
    EXPECT_EQ(boxTexts(), "Value: ab\r\nend");
    // A one-sided quote shows nothing.
    EXPECT_EQ(line("msg -CTC \"Value: + T"), 1);
    EXPECT_EQ(boxTexts(), "");
    rcmdSetBufferText(view, "from the buffer");
    EXPECT_EQ(line("msg -CB"), 1);
    EXPECT_EQ(boxTexts(), "from the buffer");
    fisClearCmdBuffer(view);
    EXPECT_EQ(line("msg -CB"), 1);
    EXPECT_EQ(boxTexts(), "");
    // Neither a missing text nor an unknown option shows a box; both return 0, unlike the
    // one-sided quote above, which returns 1.
    EXPECT_EQ(line("msg"), 0);
    EXPECT_EQ(line("msg -ZZ hello"), 0);
    EXPECT_EQ(boxTexts(), "");
    EXPECT_NE(takeError().find("Syntax error in msg command."), std::string::npos);
}

TEST_F(RcmdCond, OkAfterNoMessageBoxDoesNothing)
{
    // The same answer makes "ifok fax" run when the line goes straight to the dispatcher, as in
    // MessageBoxAnswers. A script does not take over an answer set before it started; it needs a
    // msg of its own.
    fisSetDialogAnswer(view, 1);
    EXPECT_EQ(script("ifok fax"), 1);
    EXPECT_EQ(log.take(), "");
}

TEST_F(RcmdCond, IfWithTheConditionWord)
{
    EXPECT_EQ(line("if (isnewrcd) msg New record"), 1);
    EXPECT_EQ(boxTexts(), "New record");
    EXPECT_EQ(line("if (ISNEWRCD) msg New record"), 1);
    EXPECT_EQ(boxTexts(), "New record");
    // A view without a record name counts as a new record; giving it a name turns the condition
    // false, and from here only an else part can run.
    fisSetRecordName(view, "R1");
    EXPECT_EQ(line("if (isnewrcd) msg New record"), 1);
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(line("if (isnewrcd) msg New (else msg Saved)"), 1);
    EXPECT_EQ(boxTexts(), "Saved");
}

TEST_F(RcmdCond, IfWithEquations)
{
    struct Case {
        const char* line;
        int result;
        const char* log;
        const char* box;
    };
    // A false condition still returns 1, with or without an else part; 0 means that the line could
    // not be used. A plain number such as 1 + 1 is refused, while (1 + 1) > 1 compares 2 with 1
    // and runs fax.
    const Case cases[] = {
        {"if (2 > 1) fax", 1, "send page 114 0", ""},
        {"if (1 > 2) fax", 1, "", ""},
        {"if (1 > 2) fax (else createrp)", 1, "send page 9254 0", ""},
        {"if (2 > 1) fax (else createrp)", 1, "send page 114 0", ""},
        {"if ((1 + 1) > 1) fax", 1, "send page 114 0", ""},
        // The command's own answer does not count.
        {"if (2 > 1) winctrl", 1, "", ""},
        {"if (1 + 1) fax", 0, "", "Must use logical expression."},
        {"if (1 > 2 fax", 0, "", "Error processing if command:\r\n1 > 2 fax"},
        {"if 2 > 1 fax", 0, "", ""},
        {"if", 1, "", ""},
        // A field without a value leaves the condition open: nothing runs.
        {"if (#N > 1) fax (else createrp)", 1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.line), c.result) << c.line;
        // Reading the log and the boxes empties both, so each case starts clean.
        EXPECT_EQ(log.take(), c.log) << c.line;
        EXPECT_EQ(boxTexts(), c.box) << c.line;
    }
}

TEST_F(RcmdCond, BlankTests)
{
    struct Case {
        const char* buffer;
        const char* line;
        int result;
        const char* log;
    };
    // Unlike if, these tests return 0 when they do not hold. A missing command and an unknown
    // field also give 0, so "iffldblank nosuch fax" does not treat the unknown field as blank.
    const Case cases[] = {
        {nullptr, "ifnotblank fax", 0, ""},
        {nullptr, "ifblank fax", 1, "send page 114 0"},
        {"x", "ifnotblank fax", 1, "send page 114 0"},
        {"x", "ifblank fax", 0, ""},
        {nullptr, "iffldnotblank T fax", 1, "send page 114 0"},
        {nullptr, "iffldblank T fax", 0, ""},
        {nullptr, "iffldblank N fax", 1, "send page 114 0"},
        {nullptr, "iffldnotblank N fax", 0, ""},
        {nullptr, "iffldnotblank T", 0, ""},
        {nullptr, "iffldblank nosuch fax", 0, ""},
    };
    for (const Case& c : cases) {
        // Set for each case, also for the field tests; nullptr leaves the buffer blank, so no text
        // carries over from the case before.
        rcmdSetBufferText(view, c.buffer);
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(log.take(), c.log) << c.line;
    }
}

TEST_F(RcmdCond, UnsavedChangesTests)
{
    // Both words return 1 whether or not they run their command, so only the log tells them apart.
    // Without changes ifcnc alone runs its command, and after wsSetModified ifcc alone does.
    EXPECT_EQ(line("ifcc fax"), 1);
    EXPECT_EQ(line("ifcnc createrp"), 1);
    EXPECT_EQ(log.take(), "send page 9254 0");
    wsSetModified(view);
    EXPECT_EQ(line("ifcc fax"), 1);
    EXPECT_EQ(line("ifcnc createrp"), 1);
    EXPECT_EQ(log.take(), "send page 114 0");
}
