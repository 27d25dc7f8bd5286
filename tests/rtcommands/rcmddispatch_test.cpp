// The dispatcher over every row of its table: the result of each command
// word and the menu command it sends or posts, with its lParam.
#include <gtest/gtest.h>
#include <string>
#include "foundation/fldlg.h"
#include "rtcommands/rcmddispatch.h"
#include "tests/rtcommands/rcmdtest_util.h"
#include "workspace/wsview.h"

using namespace rcmdtest;

namespace {
// One row of a dispatcher table: the line to run, the result code it must answer, and the messages
// it must cause, in order and joined by "; ".
struct Case {
    const char* line;
    int result;
    const char* log;   // what reached the page window and the frame
};

// The open-file dialog of selfn answers Cancel at once.
BOOL refuseFileDialog(bool, OPENFILENAMEA*) { return FALSE; }

struct RcmdDispatch : Recorded {
    // Holds the runner that was set before the test, so TearDown can put it back and no later test
    // inherits the refusing one.
    FlDialogRunFn previousRunner = nullptr;
    void SetUp() override
    {
        Recorded::SetUp();
        // Without this the selfn rows would open a real file dialog and wait for a user.
        previousRunner = flSetDialogRunner(refuseFileDialog);
    }
    void TearDown() override
    {
        flSetDialogRunner(previousRunner);
        Recorded::TearDown();
    }
    // Runs the rows in order on one window, without resetting anything between them, so a row can
    // depend on what an earlier one changed. "base" is the folder that relative file names are
    // joined to, and a null page means there is no window.
    void run(const Case* cases, size_t n, HWND page, const char* base)
    {
        for (size_t i = 0; i < n; ++i) {
            const Case& c = cases[i];
            // rcmdDispatch takes a writable char pointer, so it gets a copy and never the string
            // literal of the table.
            std::string line = c.line;
            EXPECT_EQ(rcmdDispatch(page, -1, &line[0], base), c.result) << c.line;
            // Taking the log also empties it, so each row is compared with its own messages only.
            // Messages left over from the setup would count against the first row, which is why
            // some tests take the log before they call run.
            EXPECT_EQ(log.take(), c.log) << c.line;
        }
    }
};
}  // namespace

// Page numbers in a line count from 1 and in the messages from 0: "gopagenum 2" posts 1 and
// "gopagenum 99" posts 98, with no upper limit applied here, while 0, -5 and x all post 0. The
// posted turns do not move the page between rows, so prevpage sends nothing even after lastpage.
// File names are joined to the base folder, as b.qz becomes C:\forms\b.qz, but the exports refuse
// a name that climbs out with ".." or brings its own drive.
TEST_F(RcmdDispatch, EveryWordOnThePageWindow)
{
    // Current page 0 of 3.
    const Case cases[] = {
        {"helponkey Totals", 1, ""},
        {"play", 1, ""},
        {"play ding.wav", 1, ""},
        {"playnow sub\\ding.wav", 1, ""},
        {"sys", 1, ""},
        {"sys notepad.exe x.txt", 1, ""},
        {"exit", 13, "post frame 9110 0"},
        {"url www.example.com", 0, ""},
        {"https://example.com", 1, ""},
        {"mail a@example.com", 1, ""},
        {"MailTo:a@example.com", 1, ""},
        {"execbat run.bat", 0, ""},
        {"targetfile b.qz", 1, ""},
        {"opendlg", 11, "send frame 9100 0"},
        {"openfiledlg", 11, "send frame 9100 0"},
        {"close", 4, "send frame 9077 page"},
        {"msg hello", 1, ""},
        {"closeall", 4, "send frame 138 0"},
        {"reload", 1, "send page 143 0"},
        {"end", 10, ""},
        {"loadbat a.bat", 0, ""},
        {"unloadbat", 0, ""},
        {"openprj p", 0, ""},
        {"closeprj", 1, ""},
        {"newprj", 1, ""},
        {"dbtest_save", 1, ""},
        {"dbtest_save 12", 1, ""},
        {"dbtest_full", 1, ""},
        {"dll_load x", 9, ""},
        {"dll_unload x", 9, ""},
        {"dll x", 9, ""},
        {"firstpage", 1, ""},
        {"lastpage", 2, "post page 619 2"},
        {"nextpage", 2, "post page 618 0"},
        {"prevpage", 2, ""},
        {"goback", 0, ""},
        {"goforward", 0, ""},
        {"gopage  Totals ", 2, "post page 680 \"Totals\""},
        {"gopagename Two", 2, "post page 680 \"Two\""},
        {"gopage", 1, ""},
        {"gopagenum 0", 2, "post page 619 0"},
        {"gopagenum -5", 2, "post page 619 0"},
        {"gopagenum 99", 2, "post page 619 98"},
        {"gopagenum 2", 2, "post page 619 1"},
        {"gopagenum x", 2, "post page 619 0"},
        {"gopagenum", 1, ""},
        {"gofile b.qz", 11, "post page 9310 \"C:\\forms\\b.qz #0\"; post page 9731 0"},
        {"open b.qz", 11, "send frame 9310 \"C:\\forms\\b.qz #0\"; post frame 9731 0"},
        {"openfile b.qz", 11, "send frame 9310 \"C:\\forms\\b.qz #0\"; post frame 9731 0"},
        {"slideshow", 2, "post page 877 0"},
        {"selfn A", 1, ""},
        {"viewmode", 1, "post page 9235 0"},
        {"entrymode", 1, ""},
        {"getrcd r1", 5, "send page 9104 \"r1\""},
        {"ufgetrcd r1", 0, ""},
        {"getfldinrcd A", 0, ""},
        {"gfir A", 0, ""},
        {"seldb", 1, "send page 9189 0"},
        {"dbsrh", 1, "send page 9080 0"},
        {"dbsrh_llist", 0, ""},
        {"upfrcd", 0, ""},
        {"upfrcd1", 0, ""},
        {"upfrcd2", 0, ""},
        {"delrcd", 0, "send page 9122 0"},
        {"setrcdname A", 0, ""},
        {"dbsrhfld", 0, ""},
        {"sfudif A", 1, ""},
        {"sfudib A", 1, ""},
        {"savercd", 1, "send page 9105 0"},
        {"savercdifcc", 1, ""},   // nothing changed: nothing to save
        {"updatercd", 1, "send page 9094 0"},
        {"savercd2db  orders.db ", 1, "send page 9710 \"orders.db\""},
        {"newrcd", 1, "send page 9118 0"},
        {"nextrcdbsn", 1, ""},
        {"prevrcdbsn", 1, ""},
        {"expoxrc out.xrc", 1, "send page 9109 \"C:\\forms\\out.xrc\""},
        {"expoasc data\\out.txt", 1, "send page 9108 \"C:\\forms\\data\\out.txt\""},
        {"expoxrc ..\\out.xrc", 0, ""},
        {"expoasc C:\\windows\\out.txt", 0, ""},
        {"expoxrc", 0, ""},
        // The imports answer what the page window recorded (this page: done).
        {"expoasc out.txt \"", 1, "send page 9108 \"C:\\forms\\out.txt\n\"\""},
        {"imporcd other.db", 1, "send page 9141 \"other.db\""},
        {"impoxrc x.xrc", 1, "send page 9116 \"x.xrc\""},
        {"impoasc x.txt", 1, "send page 9115 \"C:\\forms\\x.txt\""},
        {"impoasc x.txt '", 1, "send page 9115 \"C:\\forms\\x.txt\n'\""},
        {"impoasc -m x.txt", 1, "send page 9128 \"x.txt\""},
        {"impoasc -N x.txt", 1, "send page 9450 \"x.txt\""},
        {"impoasc -D", 1, "send page 9129 0"},
        {"loadimpmap m.map", 1, "send page 9261 \"C:\\forms\\m.map\""},
        {"loadimpmap", 0, ""},
        {"unloadimpmap", 1, "send page 9262 0"},
        {"openolb parts.olb", 1, "send frame 159 \"C:\\forms\\parts.olb\""},
        {"openolb", 1, ""},
        {"closedv", 1, ""},
        {"opendv", 1, ""},
        {"dv_setfont", 0, ""},
        {"dv_splitdb", 1, ""},
        {"dv_showflds", 0, ""},
        {"dv_sfudif", 0, ""},
        {"rptbgetall", 0, ""},
        {"rptbsort", 0, ""},
        {"rptbsortst", 0, ""},
        {"rptbrefsrh", 0, ""},
        {"rptbreftxsudif", 0, ""},
        {"rptbdatesrh", 0, ""},
        {"rptbsearch", 0, ""},
        {"rptbtxsrh", 0, ""},
        {"rptbtxsudif", 0, ""},
        {"rptbtxsudib", 0, ""},
        {"rptbdrsudif", 0, ""},
        {"rptbnrsudif", 0, ""},
        {"rptbgib", 0, ""},
        {"rptbginb", 0, ""},
        {"getcolsum", 0, ""},
        {"repllinkdb", 0, ""},
        {"tbcommit", 0, ""},
        {"createrp", 1, "send page 9254 0"},
        {"saveasrp", 0, ""},
        {"saveas", 0, ""},
        {"sc_get", 0, ""},
        {"sc_upfrcd1", 0, ""},
        {"sc_r_OK", 0, ""},
        {"sc_r_Cancel", 0, ""},
        {"esc_edit", 0, ""},
        {"esc_upfrcd1", 0, ""},
        {"mergetotf", 0, ""},
        {"print", 1, "send page 106 0"},
        {"printall", 0, ""},
        {"printdb", 1, ""},
        {"printoqv", 0, ""},
        {"fax", 1, "send page 114 0"},
        {"faxall", 1, "send page 1202 0"},
        {"hide A", 0, ""},
        {"show A", 0, ""},
        {"clearpage", 1, "send page 9153 0"},
        {"undo", 1, "send page 200 0"},
        {"copytocb A", 0, ""},
        {"eval 1+1", 1, ""},
        {"get A", 0, ""},
        {"put A 5", 0, ""},
        {"repl A 5", 0, ""},
        {"set A 5", 0, ""},
        {"copy A B", 0, ""},
        {"add A 1", 0, ""},
        {"subtract A 1", 0, ""},
        {"clear A", 1, ""},
        {"removebl A", 1, ""},
        {"combinetext A", 0, ""},
        {"fullname A", 0, ""},
        {"fulladdr A", 0, ""},
        {"adddate A 1", 0, ""},
        {"adddateeu A 1", 0, ""},
        {"getrand 6", 0, ""},
        {"loadlist A", 0, ""},
        {"resetlist A", 0, ""},
        {"editlist A", 0, ""},
        {"numeral A", 0, ""},
        {"update", 1, ""},
        {"if", 1, ""},
        {"ifblank A end", 0, ""},
        {"ifnotblank A end", 0, ""},
        {"iffldblank A end", 0, ""},
        {"iffldnotblank A end", 0, ""},
        {"ifok end", 1, ""},
        {"ifcancel end", 1, ""},
        {"ifyes end", 1, ""},
        {"ifno end", 1, ""},
        {"ifcc end", 1, ""},
        {"ifcnc end", 10, ""},
        {"chkrequired", 1, ""},
        {"execbuffer", 1, ""},
        {"execbuff", 1, ""},
        {"execfldtx A", 1, ""},
        {"exec B", 0, ""},
        {"execfinow B", 0, ""},
        {"savebufftx x", 0, ""},
        {"punt A", 0, ""},
        {"punt2 A", 0, ""},
        {"transferdata", 1, ""},
        {"resetcc", 1, ""},
        {"loadcounter", 1, ""},
        {"seldate A", 0, ""},
        {"cvttowkday A", 0, ""},
        {"cvttowkdaya A", 0, ""},
        {"cvttowkdayn A", 0, ""},
        {"cvtdate A", 0, ""},
        {"daysinmon A", 0, ""},
        {"getsysday", 1, ""},
        {"getsysmon", 1, ""},
        {"getsysyear", 1, ""},
        {"getsysdate", 1, ""},
        {"getsystime", 1, ""},
        {"getSunday", 0, ""},
        {"datestamp A", 0, ""},
        {"timestamp A", 0, ""},
        {"datemax A", 0, ""},
        {"datemin A", 0, ""},
        {"enablews", 1, ""},
        {"disablews", 1, ""},
        {"qzpagedlg", 0, ""},
        {"mrf", 1, ""},
        {"winctrl", 0, ""},
        {"move A 1 1", 0, ""},
        {"moveto A 1 1", 0, ""},
        {"rotate A 45", 0, ""},
        {"rot A 45", 0, ""},
        {"moverot A 1 1 45", 0, ""},
        {"size A 1 1", 0, ""},
        {"sizex A 1", 0, ""},
        {"sizey A 1", 0, ""},
        {"scale A 50", 0, ""},
        {"xyscale A 50 50", 0, ""},
        {"push A", 0, ""},
        {"fastpush A", 0, ""},
        {"focus A", 0, ""},
        {"redraw A", 1, ""},
        {"evalobj A", 0, ""},
        {"mtx_merge", 0, ""},
        {"dbgmode", 0, ""},
        {"xyz", 0, ""},
    };
    // The launch counts below cover the whole table, so a new row that starts a program, an
    // address or a mail changes them.
    run(cases, sizeof cases / sizeof cases[0], view, "C:\\forms");
    // The outside world saw the program, the two mails and the help.
    ASSERT_EQ(launches().size(), 4u);
    // Of the two sys rows only the one with a program launches something; sys alone answers 1 and
    // starts nothing.
    EXPECT_EQ(launches()[0], "notepad.exe x.txt");
    // This comes from the row that is itself a web address. The url row answered 0 and launched
    // nothing.
    EXPECT_EQ(launches()[1], "https://example.com");
    // Both spellings, "mail" and "MailTo:", end in the same lower-case mailto address.
    EXPECT_EQ(launches()[2], "mailto:a@example.com");
    EXPECT_EQ(launches()[3], "mailto:a@example.com");
    ASSERT_EQ(dbTests().size(), 2u);
    // dbtest_save without a number asks for 5 records. dbtest_full adds no entry, so two entries
    // are all there are.
    EXPECT_EQ(dbTests()[0], 5);
    EXPECT_EQ(dbTests()[1], 12);
}

TEST_F(RcmdDispatch, PageTurnsOnTheLastPage)
{
    // Index 2 is the last of the three pages. Opening it can cause messages of its own, so the log
    // is emptied before the rows run.
    wsOpenPage(view, 2);
    log.take();
    ASSERT_EQ(wsGetCurPageIndex(view), 2);
    const Case cases[] = {
        {"nextpage", 2, ""},
        {"lastpage", 1, ""},
        {"prevpage", 2, "post page 617 0"},
        {"firstpage", 2, "post page 619 0"},
    };
    // At the end nextpage still answers 2 but posts nothing, and lastpage answers 1 because the
    // page is already open. prevpage and firstpage, which had nowhere to go from page 0, now post
    // their turns.
    run(cases, sizeof cases / sizeof cases[0], view, "C:\\forms");
}

// savercdifcc saves only a record with changes.
TEST_F(RcmdDispatch, SaveIfChangedSavesAChangedRecord)
{
    log.take();
    const Case unchanged[] = {{"savercdifcc", 1, ""}};
    run(unchanged, 1, view, "C:\\forms");
    // Sets the changed mark that savercdifcc looks at. The page window only records the save
    // message here, so the mark is still set for the second row.
    wsSetModified(view);
    // Without a name the save message carries 0; with one, the record name travels in lParam.
    const Case changed[] = {{"savercdifcc", 1, "send page 9105 0"}, {"savercdifcc r2", 1, "send page 9105 \"r2\""}};
    run(changed, 2, view, "C:\\forms");
}

TEST_F(RcmdDispatch, XmlTextImportIsRefusedWithItsMessage)
{
    log.take();
    // Boxes from the setup must not count, as the check below expects exactly one.
    boxes.clear();
    // Of the impoasc options, -m, -N and -D each send the page a message, while -x sends none,
    // answers 0 and shows a box.
    const Case cases[] = {{"impoasc -x a.xml", 0, ""}};
    run(cases, 1, view, "C:\\forms\\");
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("XML file import is not supported at this time.", boxes.last().text);
}

TEST_F(RcmdDispatch, WithoutAWindow)
{
    // With no page window, a command that works on a page answers 1 and sends nothing, as nextpage
    // and update do. Commands for the frame, such as exit, opendlg and closeall, act as they do
    // with a page. gofile, which sends to the page when there is one, sends the same messages to
    // the frame as open does. close answers 6 here instead of 4, and an unknown word still answers
    // 0.
    const Case cases[] = {
        {"mtx_merge", 1, ""},
        {"enablelog", 1, ""},
        {"nextpage", 1, ""},
        {"winctrl", 1, ""},
        {"update", 1, ""},
        {"exit", 13, "post frame 9110 0"},
        {"end", 10, ""},
        {"dll", 9, ""},
        {"opendlg", 11, "send frame 9100 0"},
        {"closeall", 4, "send frame 138 0"},
        {"openolb parts.olb", 1, "send frame 159 \"C:\\home\\parts.olb\""},
        {"gofile b.qz", 11, "send frame 9310 \"C:\\home\\b.qz #0\"; post frame 9731 0"},
        {"open b.qz", 11, "send frame 9310 \"C:\\home\\b.qz #0\"; post frame 9731 0"},
        {"selfn", 1, ""},
        {"sys", 1, ""},
        {"xyz", 0, ""},
        {"close", 6, ""},
    };
    run(cases, sizeof cases / sizeof cases[0], nullptr, "C:\\home");
    // The frame's hand-over takes the target: from open, then from targetfile.
    EXPECT_EQ("C:\\home\\b.qz", handOver().targetFile);
    // Run apart from the table so that the target left by open can be checked first; targetfile
    // then replaces it with its own path, joined to the base folder.
    const Case target[] = {{"targetfile sub\\t.qz", 1, ""}};
    run(target, 1, nullptr, "C:\\home");
    EXPECT_EQ("C:\\home\\sub\\t.qz", handOver().targetFile);
}

TEST_F(RcmdDispatch, InAPresentation)
{
    // Full screen is what makes the dispatcher treat the page as a presentation, so it has to be
    // set before the rows run.
    wsSetFullScreen(view, true);
    const Case cases[] = {
        {"getrcd r1", 1, ""},
        {"fax", 1, ""},
        {"url www.example.com", 1, ""},
        {"nextpage", 2, "post page 618 0"},
        {"sys notepad.exe", 1, "post page 9233 0"},
        {"open b.qz", 11, "send frame 9310 \"C:\\forms\\b.qz #0\"; post page 9233 0; post frame 9731 0"},
        {"https://example.com", 1, ""},
        {"xyz", 0, ""},
    };
    // In a presentation getrcd, fax and url answer 1 and send nothing, where getrcd otherwise
    // answers 5 and sends message 9104. Page turns work as usual. Starting a program or opening a
    // form also posts 9233 to the page, and for open it comes between the 9310 that opens the file
    // and the 9731 that follows.
    run(cases, sizeof cases / sizeof cases[0], view, "C:\\forms");
    // The url row answers 1 but launches nothing, so only the program and the web address count.
    ASSERT_EQ(launches().size(), 2u);
    EXPECT_EQ(launches()[0], "notepad.exe");
    EXPECT_EQ(launches()[1], "https://example.com");
}

TEST_F(RcmdDispatch, UnknownWordsAreReportedWithTheWord)
{
    // A std::string gives the dispatcher a buffer it may write to.
    std::string line = "xyz 1 2";
    EXPECT_EQ(rcmdDispatch(view, -1, &line[0], ""), 0);
    const std::string error = lastError();
    EXPECT_NE(error.find("Can not recognized the command:"), std::string::npos) << error;
    EXPECT_NE(error.find("xyz"), std::string::npos) << error;
    // The error names only the word that was not recognized, so the arguments "1 2" must not
    // appear in it.
    EXPECT_EQ(error.find("1 2"), std::string::npos) << error;
    // A 16-character word is in no table.
    line = "firstpagefirstpa";
    // The word begins with "firstpage", so this also shows that a known word at the start is not
    // enough for a match.
    EXPECT_EQ(rcmdDispatch(view, -1, &line[0], ""), 0);
    // A null line counts as nothing to do and answers 1, unlike an unknown word, which answers 0.
    EXPECT_EQ(rcmdDispatch(view, -1, nullptr, ""), 1);
}

TEST_F(RcmdDispatch, UpdateRecordAnswersWhatThePageStored)
{
    // Both answers are tried, because with only one of them a fixed result would pass as well.
    for (int16_t stored : {0, 1}) {
        // Sets what the recording page window answers to the update message; updatercd must hand
        // that on as its own result.
        log.updateResult = stored;
        // Built anew in each pass, since the dispatcher may change the text it is given.
        std::string line = "updatercd";
        EXPECT_EQ(rcmdDispatch(view, -1, &line[0], ""), stored);
    }
}

TEST_F(RcmdDispatch, NewRecordAsksForTheCurrentBoxAndAReload)
{
    installPages({{fistest::boxes({{3, "A", nullptr}, {3, "B", nullptr}}), 2}});
    // Makes box 1, "B", the current one. Its index differs from 0 and from -1, so a default value
    // cannot pass for it.
    ibSetCurrent(view, 1);
    // Puts the test inside a running script, so the requests that the commands leave behind can
    // still be read afterwards. The rcmdLeaveScript at the end must match it, or the window would
    // keep a script depth above 0.
    rcmdEnterScript(view);
    std::string line = "newrcd";
    EXPECT_EQ(rcmdDispatch(view, -1, &line[0], ""), 1);
    EXPECT_EQ(rcmdGetFocusBox(view), 1);
    // newrcd asks for the focus on box 1 and marks values as changed, but names no edited box,
    // which reads as -1.
    EXPECT_EQ(rcmdGetEditedBox(view), -1);
    EXPECT_EQ(rcmdGetValueChanged(view), 1);
    line = "clearpage";
    EXPECT_EQ(rcmdDispatch(view, -1, &line[0], ""), 1);
    // clearpage, run in the same script, does name the current box as the edited one, so -1 above
    // was not just a value that never changes.
    EXPECT_EQ(rcmdGetEditedBox(view), 1);
    rcmdLeaveScript(view);
}
