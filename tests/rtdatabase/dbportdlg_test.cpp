// The "dbport" dialog driven through its controls: every refusal is shown
// before anything is written (the dialog stays, no file appears or
// changes), and an accepted port writes the target and answers its path.
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "rtdatabase/dbport.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/rcddb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// Lists the plain files of a folder in sorted order, so that two listings can be compared
// directly. The folder name must end with a separator, because "*" is appended as it is. A search
// that cannot start gives an empty list.
std::vector<std::string> portFilesIn(const std::string& dir)
{
    std::vector<std::string> out;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(out.begin(), out.end());
    return out;
}

// Provides three kinds of database: one of the current form, one of an older form version that can
// be ported, and one more of the current form for a data view to hold open.
class PortDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = new OrderDb({{"a", "Harbour", "3", "x"}});
        // A database of an older version of the form (Qty named Amount).
        HWND older = orderWindow(db->host, db->dir + "old.qz", "Amount", 500);
        old = db->dir + "old.xdb";
        ASSERT_EQ(1, rcdCreateFormDb(older, old.c_str()));
        DestroyWindow(older);
        // A compatible source would be refused as not needing a port, so the tests depend on this
        // mismatch.
        ASSERT_NE(1, rcdCheckFormDb(db->view, old.c_str()));
        shown = db->dir + "shown.xdb";
        ASSERT_EQ(1, rcdCreateFormDb(db->view, shown.c_str()));
    }
    void TearDown() override
    {
        // Going from the last index down keeps the lower indexes valid while windows leave the
        // list. The views must be gone before db is deleted.
        for (int16_t i = dvListCount(); i > 0; --i) DestroyWindow(dvListAt(static_cast<int16_t>(i - 1)));
        delete db;
    }
    OrderDb* db = nullptr;
    std::string old, shown;
};
}  // namespace

TEST_F(PortDialog, RefusalsComeBeforeAnythingIsWritten)
{
    HWND view = dvShowDb(db->host, db->view, shown.c_str());
    ASSERT_NE(nullptr, view);
    const std::string missing = db->dir + "missing.xdb";
    struct Case {
        std::string from, to;
        int button;
        std::string box;
    };
    // The rows follow one dialog from top to bottom: first bad sources, then bad targets with a
    // good source. The row for kPortSelf uses another button, and the last row passes every check
    // and reaches the question.
    const Case cases[] = {
        {"", db->dir + "t.xdb", IDOK, "Must select an existing database"},
        {missing, db->dir + "t.xdb", IDOK, "Must select an existing database"},
        {db->path, db->dir + "t.xdb", IDOK,
         "No need to port because the source file is compatible with the current form."},
        {old, "", IDOK, "Must specify the target database to port."},
        {old, "t.xdb", IDOK, "The target (to) database file name must include drive and path."},
        {old, shown, IDOK,
         "The target database: \r\n" + shown +
             "\r\nis currently opened in a DataView Window.  You must close it before porting."},
        {"", "", kPortSelf, "Must select a database to port."},
        {old, db->dir + "t.xdb", IDOK, "Caution!!! Unnamed and unmatched data will not be transferred.  OK to port now?"},
    };
    // The listing and the bytes are taken after the data view has opened, so a difference later
    // can come only from the dialog.
    const std::vector<std::string> files = portFilesIn(db->dir.path());
    const Bytes oldBytes = fileBytes(old), shownBytes = fileBytes(shown);
    // One dialog through every case: each refusal leaves it open for the
    // next, and Cancel ends it.
    MsgRecorder rec;
    int open = 0;
    std::vector<DlgStep> steps;
    std::vector<std::string> want;
    for (const Case& c : cases) {
        // Answers are queued in the order the boxes appear. c is a reference into the array, so
        // comparing addresses picks out the last row.
        rec.answer(&c == &cases[std::size(cases) - 1] ? IDCANCEL : IDOK);   // the last question turned down
        steps.push_back(DlgStep().run([&](HWND) { ++open; }).set(kPortFrom, c.from).set(kPortTo, c.to).press(c.button));
        want.push_back(c.box);
    }
    steps.push_back(DlgStep().run([&](HWND) { ++open; }).press(IDCANCEL));
    DialogDriver drv(steps);
    EXPECT_EQ("", dbPortDlg(db->view));
    // Eight cases and the final Cancel make nine steps. A dialog that closed early would leave
    // steps unused and the count short.
    EXPECT_EQ(static_cast<int>(std::size(cases)) + 1, open);
    std::vector<std::string> texts;
    for (const RecordedBox& b : rec.boxes()) texts.push_back(b.text);
    EXPECT_EQ(want, texts);
    EXPECT_EQ(files, portFilesIn(db->dir.path()));
    EXPECT_EQ(oldBytes, fileBytes(old));
    EXPECT_EQ(shownBytes, fileBytes(shown));
}

TEST_F(PortDialog, AnAcceptedPortWritesTheTarget)
{
    const std::string target = db->dir + "ported.xdb";
    MsgRecorder rec;
    // No answer is queued here, so the port goes ahead on the recorder's default answer.
    DialogDriver drv({DlgStep().set(kPortFrom, old).set(kPortTo, target).press(IDOK)});
    EXPECT_EQ(target, dbPortDlg(db->view));
    std::vector<std::string> texts;
    for (const RecordedBox& b : rec.boxes()) texts.push_back(b.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Caution!!! Unnamed and unmatched data will not be transferred.  OK to port now?",
                         "Database successfully ported"}));
    // The target must match the current form, which the source did not.
    EXPECT_EQ(1, rcdCheckFormDb(db->view, target.c_str()));
}
