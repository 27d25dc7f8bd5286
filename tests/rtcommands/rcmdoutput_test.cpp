// The output commands: page ranges of "print", printing through the fake
// printer, "printall" options, "printdb", projects, web addresses and the
// document window.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdoutput.h"
#include "foundation/prn.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/foundation/prnhome.h"
#include "tests/rtcommands/rcmdcmdtest_util.h"
#include "workspace/wsview.h"

using namespace rcmdtest;
using fistest::textValue;

TEST(RcmdPrintArgs, PageRangesAndCustomOutput)
{
    struct Case {
        const char* text;
        bool ok;
        bool custom;
        int first, last;
        const char* file;
    };
    // Numbers count from 1 in the text and from 0 in the result, so "2" gives 1 and 1; a 0 stays
    // 0. A backward range like "3 1" is not turned round. Three numbers pass with only the first
    // used, four are refused. With -C the pages may be left out, which gives -1 for both. The
    // output name keeps its inner blanks and loses the outer ones.
    const Case cases[] = {
        {"2", true, false, 1, 1, ""},
        {"0 0", true, false, 0, 0, ""},
        {"1,3", true, false, 0, 2, ""},
        {"3 1", true, false, 2, 0, ""},
        {"2 5 9", true, false, 1, 1, ""},
        {"-1", true, false, -1, -1, ""},
        {"2 x", false, false, 0, 0, ""},
        {"x", false, false, 0, 0, ""},
        {"1 2 3 4", false, false, 0, 0, ""},
        {"-Cx 2", false, false, 0, 0, ""},
        {"-C 2 3 -OUTFN out.txt", true, true, 1, 2, "out.txt"},
        {"-c 4 -outfn  sub\\a b.txt ", true, true, 3, 3, "sub\\a b.txt"},
        {"-C", true, true, -1, -1, ""},
        {"-C -OUTFN x.txt", true, true, -1, -1, "x.txt"},
        {"-C 2 y -OUTFN x.txt", false, true, 0, 0, ""},
    };
    for (const Case& k : cases) {
        RcmdPrintArgs a;
        EXPECT_EQ(k.ok, rcmdParsePrintArgs(k.text, &a)) << k.text;
        // A refused text promises nothing about the fields, so the other columns of those rows are
        // not compared.
        if (!k.ok) continue;
        EXPECT_EQ(k.custom, a.custom) << k.text;
        EXPECT_EQ(k.first, a.first) << k.text;
        EXPECT_EQ(k.last, a.last) << k.text;
        EXPECT_EQ(k.file, a.outFile) << k.text;
    }
}

TEST(RcmdPrintArgs, WebAddressesAndAbsoluteNames)
{
    EXPECT_TRUE(rcmdIsWebAddress("http://a.b"));
    EXPECT_TRUE(rcmdIsWebAddress("HTTPS:x"));
    EXPECT_FALSE(rcmdIsWebAddress("ftp://x"));
    EXPECT_FALSE(rcmdIsWebAddress("http:/x"));
    // A drive letter and colon are enough, even without a backslash. A single leading backslash
    // names no drive and does not count.
    EXPECT_TRUE(rcmdIsAbsolutePath("d:out.txt"));
    EXPECT_TRUE(rcmdIsAbsolutePath("\\\\srv\\a"));
    EXPECT_FALSE(rcmdIsAbsolutePath("\\a.txt"));
    EXPECT_FALSE(rcmdIsAbsolutePath("out.txt"));
}

namespace {
// The project callbacks are plain functions without a place for data, so they share this one list.
// SetUp empties it, since it outlives each test.
std::vector<std::string>& projectCalls()
{
    static std::vector<std::string> c;
    return c;
}
void fakeNewProject(HWND) { projectCalls().push_back("new"); }
// A path with "bad" anywhere in it fails, which lets a test choose the outcome by the name. The
// path is recorded either way.
int fakeOpenProject(HWND, const char* path)
{
    projectCalls().push_back(std::string("open ") + path);
    return std::string(path).find("bad") == std::string::npos;
}
void fakeCloseProject(HWND) { projectCalls().push_back("close"); }

// The printer layer started on the fake printer and freed again before the
// fake goes, so later tests measure text on the screen as usual.
struct PrintStarted {
    PrintStarted() = default;
    // A copy would free the printer layer a second time when it goes.
    PrintStarted(const PrintStarted&) = delete;
    PrintStarted& operator=(const PrintStarted&) = delete;
    ~PrintStarted() { prnFree(); }
};

// One field for each outcome of "url": an address that is not a web one, one that is, and a number
// instead of text.
struct RcmdOutput : Commands {
    void SetUp() override
    {
        Commands::SetUp();
        installPages({{fistest::boxes({{3, "home", textValue("ftp://x")},
                              {3, "site", textValue("HTTPS://example.com/a")},
                              {7, "num", valNewDouble(nullptr, 3)}}),
                       3}});
        // Zeroed first, so every callback not set here is null.
        RcmdHost h = {};
        h.newProject = fakeNewProject;
        h.openProject = fakeOpenProject;
        h.closeProject = fakeCloseProject;
        rcmdSetHost(&h);
        projectCalls().clear();
    }
};
}  // namespace

TEST_F(RcmdOutput, PrintSyntaxErrorsAndTheDialog)
{
    EXPECT_EQ(0, line("print 2 x"));
    EXPECT_EQ("Syntax error in print command.", takeError());
    EXPECT_EQ(1, line("print"));
    // Without arguments the command prints nothing itself and only sends a message to the page.
    EXPECT_EQ("send page 106 0", log.take());
}

TEST_F(RcmdOutput, PrintPagesThroughTheFakePrinter)
{
    // Locals go in reverse order, so "started" must stay last: the printer layer is then freed
    // while the fake printer and its home still exist.
    PrnHome home;
    FakePrinter printer;
    PrintStarted started;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    EXPECT_EQ(1, line("print 2"));
    EXPECT_EQ(1, printer.count("StartPage"));
    // The recorded calls add up, so they are cleared to count the pages of the next command alone.
    printer.calls.clear();
    // "0 0" prints one page, the first, and not the whole form.
    EXPECT_EQ(1, line("print 0 0"));
    EXPECT_EQ(1, printer.count("StartPage"));
    printer.calls.clear();
    EXPECT_EQ(1, line("print 1 3"));
    EXPECT_EQ(3, printer.count("StartPage"));
}

TEST_F(RcmdOutput, PrintAllAnswersZero)
{
    PrnHome home;
    FakePrinter printer;
    PrintStarted started;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    // The answer is 0 whether or not the pages were printed; success shows in the page count and a
    // bad option in the stored error.
    EXPECT_EQ(0, line("printall"));
    EXPECT_EQ(3, printer.count("StartPage"));
    EXPECT_EQ(0, line("printall -ZZ"));
    EXPECT_EQ("Syntax Error \r\nUnrecognized option", takeError());
    printer.calls.clear();
    EXPECT_EQ(0, line("printall -NC"));
    EXPECT_EQ(3, printer.count("StartPage"));
}

TEST_F(RcmdOutput, PrintDbHandsTheNameToThePage)
{
    EXPECT_EQ(0, line("printdb orders.xdb"));
    EXPECT_EQ("send page 9428 \"orders.xdb\"", log.take());
    // Without a form database nothing happens.
    EXPECT_EQ(1, line("printdb"));
    EXPECT_EQ("", log.take());
    EXPECT_EQ(0, line("printoqv"));
}

TEST_F(RcmdOutput, ProjectsGoToTheFrame)
{
    EXPECT_EQ(1, line("newprj x"));
    EXPECT_EQ(1, line("openprj nav.ppj"));
    // The frame's failure becomes the command's answer. The call is still recorded, with the
    // relative name joined to the forms folder.
    EXPECT_EQ(0, line("openprj bad.ppj"));
    EXPECT_EQ(1, line("openprj d:\\p\\nav.ppj"));
    EXPECT_EQ(1, line("closeprj"));
    EXPECT_EQ((std::vector<std::string>{"new", "open C:\\forms\\nav.ppj", "open C:\\forms\\bad.ppj",
                                        "open d:\\p\\nav.ppj", "close"}),
              projectCalls());
}

TEST_F(RcmdOutput, WebAddressesAndFields)
{
    struct Case {
        const char* line;
        int result;
        const char* launched;   // "" none
        const char* box;        // "" none
    };
    // The argument is taken as an address first and else as a field name. A text field with
    // another kind of address is named in its message, whereas an unknown name, a number field and
    // a name of 32 characters share the syntax message. The last row has no command word at all
    // and is launched as it stands.
    const Case cases[] = {
        {"url https:x", 1, "https:x", ""},
        {"url site", 1, "HTTPS://example.com/a", ""},
        {"url home", 0, "", "Field home does not contain a valid URL."},
        {"url nosuch", 0, "", "Syntax error in URL command."},
        {"url num", 0, "", "Syntax error in URL command."},
        {"url abcdefghijabcdefghijabcdefghijab", 0, "", "Syntax error in URL command."},
        {"http://a.b/c", 1, "http://a.b/c", ""},
    };
    for (const Case& k : cases) {
        launches().clear();
        // The boxes are not cleared between rows, so each row is measured against the count before
        // it.
        const size_t before = boxes.boxes().size();
        EXPECT_EQ(k.result, line(k.line)) << k.line;
        EXPECT_EQ(std::string(k.launched).empty() ? 0u : 1u, launches().size()) << k.line;
        if (!launches().empty()) {
            EXPECT_NE(std::string::npos, launches()[0].find(k.launched)) << k.line;
        }
        if (*k.box) {
            ASSERT_EQ(before + 1, boxes.boxes().size()) << k.line;
            EXPECT_EQ(k.box, boxes.boxes().back().text);
        } else {
            EXPECT_EQ(before, boxes.boxes().size()) << k.line;
        }
    }
}

