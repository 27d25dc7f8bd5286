// The database export writer and the DataView's text and exchange-file
// imports over real record databases: exact bytes of the written text, the
// file-exists question, appending, refusing a database as output, the
// temporary file, the question before appending and the rows the view
// selects afterwards; seeded damaged import files.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "rtdatabase/dbxwrite.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvimport.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/xrcfile.h"
#include "model/qzfhdr.h"
#include "store/olb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/rtdatabase/rdbtest_pump.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// A row is the record name followed by the Customer, Qty and Note values; the expected texts below
// rely on that order.
std::vector<Row> twoRows()
{
    return {{"r1", "Ann", "3", "n1"}, {"r2", "Bob", "4", "n2"}};
}

std::string readAll(const std::string& path)
{
    Bytes b = fileBytes(path);
    return std::string(b.begin(), b.end());
}

void writeAll(const std::string& path, const std::string& text)
{
    putFile(path, Bytes(text.begin(), text.end()));
}

// What the file-exists hook answers and how often it was asked. The fixture resets both, so a test
// starts with Cancel and a count of zero.
int g_answer = kFileqCancel;
int g_asked = 0;
int answerQuestion(HWND, const char*)
{
    ++g_asked;
    return g_answer;
}

// Each test gets a fresh two-record database, default options and a target path that does not
// exist yet. Tests change o, out or g_answer first and then call write(), which reads them at that
// moment.
class DbxWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = new OrderDb(twoRows());
        // No field list is stored in the options; the list goes to the writer as an argument
        // instead.
        dbxInitOptions(&o, nullptr, '\n');
        // The previous hook is kept and put back in TearDown, so the canned answer does not reach
        // tests outside this fixture.
        old = dbxSetFileExistsHook(answerQuestion);
        g_asked = 0;
        g_answer = kFileqCancel;
        out = db->dir + "out.txt";
    }
    void TearDown() override
    {
        dbxSetFileExistsHook(old);
        dbxFreeOptions(&o);
        delete db;
    }
    // Returns the number of records written, -1 when the question is answered with Cancel, or 0
    // with a code in error when the export is refused.
    int32_t write(const char* list, int* error)
    {
        return dbxWriteAll(db->view, out.c_str(), db->lib, nullptr, list, '\n', &o, error);
    }
    OrderDb* db = nullptr;
    DbTextOptions o;
    FileExistsFn old = nullptr;
    std::string out;
};

TEST_F(DbxWrite, DefaultsJoinTwoLinesWithoutFinalLineEnd)
{
    // A value no success would leave, so the 0 checked below proves that the writer sets the code
    // itself.
    int error = 99;
    EXPECT_EQ(2, write("Customer\nNote", &error));
    EXPECT_EQ(0, error);
    // The line end stands between records and not after the last one, which is what lineEndAtLast
    // changes in the next test.
    EXPECT_EQ("\"Ann\"\t\"n1\"\r\n\"Bob\"\t\"n2\"", readAll(out));
    EXPECT_EQ(0, g_asked);
}

TEST_F(DbxWrite, NamesLineQuotedWithoutTrailingSeparator)
{
    o.includeNames = 1;
    // The trailing separator applies to record lines only: each of them ends in a tab before its
    // CR LF, while the names line does not.
    o.flags = kDbxTrailingSep;
    o.lineEndAtLast = 1;
    int error = 0;
    EXPECT_EQ(2, write("Customer\nNote", &error));
    EXPECT_EQ("\"Customer\"\t\"Note\"\r\n\"Ann\"\t\"n1\"\t\r\n\"Bob\"\t\"n2\"\t\r\n", readAll(out));
}

TEST_F(DbxWrite, FieldNoLongerHeldIsDropped)
{
    o.includeNames = 1;
    // A delimiter of 0 means values are written bare, without quotes.
    o.delimiter = 0;
    o.separator = ',';
    int error = 0;
    EXPECT_EQ(2, write("Note\nGone\nCustomer", &error));
    EXPECT_EQ("Note,Customer\r\nn1,Ann\r\nn2,Bob", readAll(out));
    // The first write left a file here and the hook would answer Cancel, which gives -1. Getting 0
    // shows that a list without a known field is settled before that answer counts.
    EXPECT_EQ(0, write("Gone", &error));
    EXPECT_EQ(kDbxErrNoField, error);
}

TEST_F(DbxWrite, OverwriteAppendCancel)
{
    writeAll(out, "old");
    int error = 0;
    g_answer = kFileqCancel;
    EXPECT_EQ(-1, write("Customer", &error));
    EXPECT_EQ("old", readAll(out));
    g_answer = kFileqAppend;
    // Names are requested from here on, for both the append and the overwrite, to show that only
    // the overwritten file gets them.
    o.includeNames = 1;
    EXPECT_EQ(2, write("Customer", &error));
    // The old text gets a line end first; a non-empty file gets no names line.
    EXPECT_EQ("old\r\n\"Ann\"\r\n\"Bob\"", readAll(out));
    g_answer = kFileqOverwrite;
    // Overwriting starts from an empty file, so the names line appears and nothing of "old" or the
    // appended records remains.
    EXPECT_EQ(2, write("Customer", &error));
    EXPECT_EQ("\"Customer\"\r\n\"Ann\"\r\n\"Bob\"", readAll(out));
    // One question for each of the three writes, since the file existed every time.
    EXPECT_EQ(3, g_asked);
}

TEST_F(DbxWrite, AppendAfterLineEndAddsNone)
{
    writeAll(out, "x\r\n");
    // With append set beforehand the existing file is extended without asking, although the hook
    // is ready to answer Cancel.
    o.append = 1;
    int error = 0;
    EXPECT_EQ(2, write("Qty", &error));
    // Qty is shown in its display format.
    EXPECT_EQ("x\r\n\"3.00\"\r\n\"4.00\"", readAll(out));
    EXPECT_EQ(0, g_asked);
}

TEST_F(DbxWrite, RowsInGivenOrder)
{
    // Slot 7 does not exist in a database of two records. It is passed over without an error, so
    // three slots give two lines, in the order of the array and not of the file.
    const int32_t slots[] = {1, 7, 0};
    int error = 0;
    EXPECT_EQ(2, dbxWriteRows(db->view, out.c_str(), db->lib, nullptr, "Customer", '\n', &o, slots, 3, &error));
    EXPECT_EQ("\"Bob\"\r\n\"Ann\"", readAll(out));
    // The first call created the file, so the second one meets the question and needs an answer
    // other than Cancel.
    g_answer = kFileqOverwrite;
    // Starts at the third array element with a count of 1, which is slot 0 alone, the record with
    // Ann.
    EXPECT_EQ(1, dbxWriteRows(db->view, out.c_str(), db->lib, nullptr, "Customer", '\n', &o, slots + 2, 1, &error));
    EXPECT_EQ("\"Ann\"", readAll(out));
}

TEST_F(DbxWrite, DatabaseIsNeverTheOutput)
{
    const Bytes before = fileBytes(db->path);
    int error = 0;
    // The same file by another spelling of its path.
    std::string other = db->dir + ".\\order.xdb";
    EXPECT_EQ(0, dbxWriteAll(db->view, other.c_str(), db->lib, nullptr, "Customer", '\n', &o, &error));
    EXPECT_EQ(kDbxErrIsDb, error);
    // Any file that is a record database.
    const std::string copy = db->dir + "copy.xdb";
    putFile(copy, before);
    EXPECT_EQ(0, dbxWriteAll(db->view, copy.c_str(), db->lib, nullptr, "Customer", '\n', &o, &error));
    EXPECT_EQ(kDbxErrIsDb, error);
    EXPECT_EQ(before, fileBytes(db->path));
    EXPECT_EQ(before, fileBytes(copy));
    // The refusal comes before the file-exists question; otherwise a user could be offered to
    // overwrite a database.
    EXPECT_EQ(0, g_asked);
}

TEST_F(DbxWrite, ValuesWithDelimiterAndLineBreakReadBack)
{
    // A second database with its own folder; the output path is moved there, while the options are
    // still those of the fixture.
    OrderDb odd({{"r1", "Ann \"A\", Jr.", "3", "line1\r\nline2"}});
    out = odd.dir + "out.csv";
    o.separator = ',';
    o.includeNames = 1;
    int error = 0;
    EXPECT_EQ(1, dbxWriteAll(odd.view, out.c_str(), odd.lib, nullptr, "Customer\nNote", '\n', &o, &error));
    const std::string text = readAll(out);
    // A quote inside a value is doubled and a line break is kept as it is, because the surrounding
    // quotes hold the value together.
    EXPECT_EQ("\"Customer\",\"Note\"\r\n\"Ann \"\"A\"\", Jr.\",\"line1\r\nline2\"", text);
    // Feeds the written Customer text back through the importer. The function takes a single line,
    // so "x" stands in for the note with the line break.
    GmHandle image = impLineToImage(odd.formId, "\"Customer\",\"Note\"", "\"Ann \"\"A\"\", Jr.\",\"x\"", true, '"', ',');
    char value[64] = "";
    // 63 leaves room for the terminating zero in the 64-byte buffer.
    rcdFieldText(value, image, 0, 63);
    EXPECT_STREQ("Ann \"A\", Jr.", value);
    gmFree(image);
}

TEST_F(DbxWrite, BlankedValuesAreToldOncePerExport)
{
    OrderDb odd({{"r1", "a,b", "3", "one\r\ntwo"}, {"r2", "c,d", "4", "plain"}, {"r3", "Zed \"Z\"", "5", "x"}});
    out = odd.dir + "out.csv";
    o.separator = ',';
    int error = 0;
    struct Case {
        int16_t delimiter;
        const char* text;
        size_t boxes;
    };
    // Without a delimiter, "a,b", "c,d" and "one\r\ntwo" cannot keep their columns, which makes
    // the 3 in the message. Each offending character becomes one blank, so CR LF turns into two.
    // With quotes the values stay intact and no box appears.
    const Case cases[] = {
        {0, "a b,one  two\r\nc d,plain\r\nZed \"Z\",x", 1},
        {'"', "\"a,b\",\"one\r\ntwo\"\r\n\"c,d\",\"plain\"\r\n\"Zed \"\"Z\"\"\",\"x\"", 0},
    };
    for (const Case& c : cases) {
        o.delimiter = c.delimiter;
        // Without this the second case would find the first one's file, be answered with Cancel
        // and return -1.
        DeleteFileA(out.c_str());
        // A new recorder for each case, so the count is that of one export.
        MsgRecorder rec;
        EXPECT_EQ(3, dbxWriteAll(odd.view, out.c_str(), odd.lib, nullptr, "Customer\nNote", '\n', &o, &error));
        EXPECT_EQ(c.text, readAll(out));
        ASSERT_EQ(c.boxes, rec.count());
        if (c.boxes)
            EXPECT_EQ("3 values held the separator or a line end, changed to blanks to keep the columns.",
                      rec.last().text);
    }
}

TEST(DbxOptions, DefaultsAndCopies)
{
    DbTextOptions o;
    dbxInitOptions(&o, "A\nB", '\n');
    EXPECT_EQ(0, o.allFields);
    EXPECT_EQ('"', o.delimiter);
    EXPECT_EQ('\t', o.separator);
    EXPECT_EQ(0, o.includeNames);
    EXPECT_EQ(0, o.flags);
    DbTextOptions c;
    dbxCopyOptions(&c, &o);
    // The copy owns a block of its own; sharing the handle would make the two frees below release
    // it twice.
    EXPECT_NE(c.allList, o.allList);
    dbxFreeOptions(&c);
    dbxFreeOptions(&o);
    EXPECT_EQ(nullptr, o.allList);
    // Starting values that differ from the defaults, so the checks show that all three outputs
    // were filled in.
    int32_t names = 5;
    int16_t delim = 0, sep = 0;
    dvGetTextOptions(&names, &delim, &sep);
    EXPECT_EQ(0, names);
    EXPECT_EQ('"', delim);
    EXPECT_EQ('\t', sep);
}

// ---- imports into a view ----
class DvImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = new OrderDb(twoRows());
        view = dvShowDb(db->host, db->view, db->path.c_str());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null view.
        ASSERT_NE(nullptr, view);
    }
    void TearDown() override
    {
        // Goes from the last view to the first, so that a view leaving the list does not shift
        // those still to be destroyed.
        for (int16_t i = dvListCount(); i > 0; --i) DestroyWindow(dvListAt(static_cast<int16_t>(i - 1)));
        // Messages left over from closing are handled while the database object still exists.
        pumpAll();
        delete db;
    }
    int32_t rows()
    {
        int32_t n = 0;
        dvGetRowOrder(view, &n);
        return n;
    }
    // takeField uses up the image it is given, so nothing is freed here; callers that still need
    // an image pass a gmDup of it.
    std::string field(int32_t row, int32_t n) { return takeField(dvReadRowImage(view, row), n); }
    bool noTempLeft()
    {
        // The import's temporary file is looked for beside the database under its "~dvimp" prefix,
        // whatever follows in the name.
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((db->dir + "~dvimp*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) FindClose(h);
        return h == INVALID_HANDLE_VALUE;
    }
    OrderDb* db = nullptr;
    HWND view = nullptr;
};

TEST_F(DvImport, DelimitedNamesBindAndSkipUnknownColumn)
{
    const std::string file = db->dir + "in.txt";
    // The names line decides the binding: Note comes first in the file but lands in field 2,
    // Customer lands in field 0, and "Nothing" matches no field, so "zz" is dropped. The empty
    // last line counts as a second record.
    writeAll(file, "\"Note\",\"Nothing\",\"Customer\"\r\n\"nA\",\"zz\",\"Cy\"\r\n\r\n");
    MsgRecorder rec;
    EXPECT_EQ(2, dvImportDelimitedFile(view, file.c_str(), true, '"', ','));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Dataview is now ready to update the database...", rec.last().text);
    EXPECT_EQ(4, rows());
    EXPECT_EQ("Cy", field(2, 0));
    EXPECT_EQ("nA", field(2, 2));
    GmHandle blank = dvReadRowImage(view, 3);   // the blank line: an empty record
    EXPECT_TRUE(rcdIsEmpty(blank));
    gmFree(blank);
    // After an import the view selects the first appended row, here index 2 after the two original
    // ones.
    EXPECT_EQ(2, dvGetSelRow(view));
    EXPECT_TRUE(noTempLeft());
}

TEST_F(DvImport, CsvKeepsLineBreakTxtSplits)
{
    // The same bytes under two extensions: as .csv the quoted line break belongs to the value and
    // gives one record, as .txt it ends the line and gives two.
    const std::string bytes = "\"Customer\",\"Note\"\r\n\"a\"\"b\",\"x\r\ny\"";
    writeAll(db->dir + "in.csv", bytes);
    writeAll(db->dir + "in.txt", bytes);
    MsgRecorder rec;
    EXPECT_EQ(1, dvImportDelimitedFile(view, (db->dir + "in.csv").c_str(), true, '"', ','));
    EXPECT_EQ(3, rows());
    EXPECT_EQ("a\"b", field(2, 0));
    EXPECT_EQ(2, dvImportDelimitedFile(view, (db->dir + "in.txt").c_str(), true, '"', ','));
    EXPECT_EQ(5, rows());
    // Three rows stood in the view before this import, so its first new row is index 3.
    EXPECT_EQ(3, dvGetSelRow(view));
}

TEST_F(DvImport, CancelAppendsNothingAndLeavesNoTemporaryFile)
{
    const std::string file = db->dir + "in.txt";
    writeAll(file, "\"x\"\r\n");
    const Bytes before = fileBytes(db->path);
    MsgRecorder rec;
    // Answers the box that comes before anything is written to the database; Cancel there must
    // leave the file byte for byte as it was.
    rec.answer(IDCANCEL);
    EXPECT_EQ(0, dvImportDelimitedFile(view, file.c_str(), false, '"', ','));
    EXPECT_EQ(before, fileBytes(db->path));
    EXPECT_EQ(2, rows());
    EXPECT_TRUE(noTempLeft());
}

// One failing import: a null text leaves the file uncreated, and fixed picks the fixed-column
// importer over the delimited one.
struct ImportError {
    const char* file;
    const char* text;
    bool fixed;
    const char* shown;
};

TEST_F(DvImport, ErrorsTable)
{
    const ImportError cases[] = {
        {"missing.txt", nullptr, true, "Can not open import file"},
        {"a.txt", "[DATA]\r\n", true, "Can not find field name section"},
        {"b.txt", "[FIELDNAME]\r\n@Customer@1@3\r\nbad\r\n[DATA]\r\n", true,
         "Field name section: line 3 can not be read."},
        {"c.txt", "[FIELDNAME]\r\n@Nobody@1@3\r\n[DATA]\r\nabc\r\n", true, "No matched field names"},
        {"d.txt", "[FIELDNAME]\r\n@Customer@1@3\r\n", true, "Can not find data section"},
        {"e.txt", "\"Nobody\"\r\n\"x\"\r\n", false, "No matched field names"},
    };
    for (const ImportError& c : cases) {
        const std::string path = db->dir + c.file;
        if (c.text) writeAll(path, c.text);
        MsgRecorder rec;
        EXPECT_EQ(0, c.fixed ? dvImportFixedFile(view, path.c_str())
                             : dvImportDelimitedFile(view, path.c_str(), true, '"', ','));
        ASSERT_EQ(1u, rec.count()) << c.file;
        EXPECT_EQ(c.shown, rec.last().text) << c.file;
        // A failed import appends nothing, so the same view can serve all cases one after another.
        EXPECT_EQ(2, rows());
        EXPECT_TRUE(noTempLeft()) << c.file;
    }
}

TEST_F(DvImport, FixedColumnsWithNames)
{
    const std::string name40(40, 'K');
    const std::string file = db->dir + "fixed.txt";
    // Columns count from 1 and include both ends: the name takes 1 to 40, Customer 41 to 46 and
    // Qty 47 to 49, so "Carl  7" splits into "Carl" and "7". The sections may follow the data,
    // "@customer" matches regardless of case, and Dee's line may end before Qty.
    writeAll(file, "[DATA]\r\n" + name40 + "Carl  7\r\n" + std::string(40, ' ') + "Dee\r\n[RecordName]\r\n@1@40\r\n"
                   "[FIELDNAME]\r\n@customer@41@46\r\n@Qty@47@49\r\n");
    MsgRecorder rec;
    EXPECT_EQ(2, dvImportFixedFile(view, file.c_str()));
    EXPECT_EQ(4, rows());
    EXPECT_EQ("Carl", field(2, 0));
    EXPECT_EQ("7", field(2, 1));
    EXPECT_EQ("Dee", field(3, 0));
    char name[32] = "";
    dvRowName(view, 2, name);
    // The 40 characters in the file are cut to 31, which with the terminating zero fill the
    // 32-byte name buffer.
    EXPECT_EQ(std::string(31, 'K'), name);
    dvRowName(view, 3, name);
    EXPECT_NE(0, name[0]);   // a generated name
    EXPECT_TRUE(noTempLeft());
}

TEST_F(DvImport, LineToImageWithoutNamesByPosition)
{
    // Without a names line the items bind by position, and a delimiter of 0 means that they carry
    // no quotes.
    GmHandle image = impLineToImage(db->formId, nullptr, "Eve,5,,note", false, 0, ',');
    ASSERT_NE(nullptr, image);
    EXPECT_EQ("Eve", takeField(gmDup(image), 0));
    // Empty items between two separators are passed over: "note" is column 2.
    EXPECT_EQ("note", takeField(gmDup(image), 2));
    gmFree(image);
    // When no name matches any field there is no image at all, rather than an empty one.
    EXPECT_EQ(nullptr, impLineToImage(db->formId, "\"Nobody\"", "\"x\"", true, '"', ','));
}

// Seeded damaged text files through both imports: no crash, no leak, and
// never a temporary file left behind.
TEST_F(DvImport, DamagedFilesThroughImports)
{
    const std::string fixed = "[RecordName]\r\n@1@4\r\n[FIELDNAME]\r\n@Customer@5@9\r\n@Qty@10@12\r\n[DATA]\r\n"
                              "r1  Ann  3\r\nr2  Bob  4\r\n";
    const std::string delimited = "\"Customer\",\"Qty\"\r\n\"a\"\"b\",\"3\"\r\n\"c\",\"4\"\r\n";
    // A fixed seed repeats the same damage on every run, so the round number in a failure is
    // enough to reproduce it.
    Rng rng(1215);
    const std::string path = db->dir + "damaged.csv";
    for (int round = 0; round < 60; ++round) {
        const std::string& base = round & 1 ? delimited : fixed;
        Bytes b(base.begin(), base.end());
        // The + 1 lets the full length come up too, so that some files are damaged without being
        // cut.
        b.resize(rng.below(static_cast<uint32_t>(b.size()) + 1));
        // Up to two bytes are replaced; the test for empty avoids asking for a place in a file
        // that was cut to nothing.
        for (int k = 0; k < 2 && !b.empty(); ++k) b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next());
        putFile(path, b);
        MsgRecorder rec;
        // Some damaged files still parse and get as far as the question. Cancel keeps them out of
        // the database, so the row count stays 2 in all rounds.
        rec.answer(IDCANCEL);
        LeakCheck leaks;
        if (round & 1) dvImportDelimitedFile(view, path.c_str(), true, '"', ',');
        else dvImportFixedFile(view, path.c_str());
        EXPECT_EQ(0, leaks.delta()) << round;
        EXPECT_EQ(2, rows());
        EXPECT_TRUE(noTempLeft()) << round;
    }
}
}  // namespace

namespace {
TEST_F(DvImport, XrcFilesIntoTheView)
{
    GmHandle image = rcdEmptyImage(db->formId);
    // The returned handle replaces the old one and is the only one used and freed from here on.
    image = rcdSetNamedText(image, db->formId, "Customer", "Xena");
    const std::string named = db->dir + "named.xrc";
    ASSERT_EQ(1, xrcWriteFile(db->view, named.c_str(), image, "FromXrc"));
    gmFree(image);
    MsgRecorder rec;
    EXPECT_EQ(1, dvImportXrcFile(view, named.c_str()));
    // Unlike the text imports, this one adds its record without a box.
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(3, rows());
    EXPECT_EQ("Xena", field(2, 0));
    char name[32] = "";
    dvRowName(view, 2, name);
    EXPECT_STREQ("FromXrc", name);
    EXPECT_EQ(2, dvGetSelRow(view));

    // An old-layout file and another form's file are refused with their texts.
    const std::string old = db->dir + "old.xrc";
    {
        HANDLE h = flCreate(old.c_str(), false);
        // The file holds nothing but this header, so the refusal has to be decided from it.
        ASSERT_EQ(40, qzfWriteHdrAs(h, "KZRCD", "3.0"));
        flClose(h);
    }
    EXPECT_EQ(0, dvImportXrcFile(view, old.c_str()));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Can not import an old-fomrat XRC file.", rec.last().text);

    // A form with a field more on its first page.
    HWND otherHost = newHost();
    HWND otherPage = orderWindow(otherHost, db->dir + "other.qz", "Qty", 1000, true);
    GmHandle otherId = rcdFormIdOf(otherPage);
    GmHandle otherImage = rcdEmptyImage(otherId);
    const std::string foreign = db->dir + "foreign.xrc";
    ASSERT_EQ(1, xrcWriteFile(otherPage, foreign.c_str(), otherImage, "F"));
    // The image and the form id are separate blocks and are both freed; once the file is written,
    // neither they nor the other window is needed.
    gmFree(otherImage);
    gmFree(otherId);
    DestroyWindow(otherHost);
    EXPECT_EQ(0, dvImportXrcFile(view, foreign.c_str()));
    ASSERT_EQ(2u, rec.count());
    EXPECT_EQ("The XRC file is not compatible with the current database.", rec.last().text);
    // A sound file cut to its first 60 bytes, which must be reported as a read failure and not as
    // a wrong form.
    writeAll(db->dir + "cut.xrc", readAll(named).substr(0, 60));
    EXPECT_EQ(0, dvImportXrcFile(view, (db->dir + "cut.xrc").c_str()));
    EXPECT_EQ("Failed reading the XRC file.", rec.last().text);
    EXPECT_EQ(3, rows());
}
}  // namespace
