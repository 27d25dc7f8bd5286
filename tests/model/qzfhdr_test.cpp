/*
 * Drives the 40-byte file header layer against real files in temporary directories: what the
 * writer puts on disk, how the checks classify a header, and which message ids they report.
 * hdrBytes builds test headers byte by byte, so the checks are tried on layouts that do not depend
 * on the writer. ReportLog stands in for the reporting function and gathers the ids in one shared
 * list that its constructor empties, so a test has to create the log before the calls it judges.
 * The last test ties those ids to the string resources of the two programs.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include "model/qzfhdr.h"
#include "foundation/flfile.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
// Records the ids the header layer reports instead of showing boxes.
struct ReportLog {
    // The reporter is a plain function with no context argument, so the list has to be static and
    // is shared by whatever logs exist at the same time.
    static std::vector<std::pair<int, int>>& ids()
    {
        static std::vector<std::pair<int, int>> v;
        return v;
    }
    static void record(int text, int caption) { ids().push_back({text, caption}); }
    // Keeps the reporter that was installed before, so that the destructor can put it back even
    // when an ASSERT leaves the test early.
    ReportLog() : old_(qzfSetReporter(record)) { ids().clear(); }
    ~ReportLog() { qzfSetReporter(old_); }
    QzfReportFn old_;
};

// A 40-byte header from its fields, each copied into its whole field width
// (so a text as long as its field has no NUL).
std::string hdrBytes(const char* logo, const char* version, const char* type)
{
    // The fields sit at 0 (8 bytes), 8 (8 bytes) and 16 (12 bytes); bytes 28 to 39 stay zero.
    // strnlen caps each copy at its field, so "3.0AAAAA" fills bytes 8 to 15 and runs straight on
    // into the type with no NUL between them.
    std::string b(40, '\0');
    memcpy(&b[0], logo, strnlen(logo, 8));
    memcpy(&b[8], version, strnlen(version, 8));
    memcpy(&b[16], type, strnlen(type, 12));
    return b;
}

// Opens the file anew for each call, so every check starts reading at byte 0. The form check takes
// no report argument, so report has no effect when form is true.
int check(const std::string& path, const char* type, const char* version, bool report, int32_t* left,
          bool form = false)
{
    HANDLE f = flOpenReadQuiet(path.c_str());
    int r = form ? qzfCheckFormHdr(f, left, nullptr, type, version)
                 : qzfCheckHdr(f, left, nullptr, type, version, report);
    flClose(f);
    return r;
}
}  // namespace

TEST(QzfHdr, WriterPutsTheFortyHeaderBytes)
{
    FlTestDir dir;
    std::string path = dir.path("a.qz");
    HANDLE f = flCreate(path.c_str(), false);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    // These 54 bytes move the file position past the header's place, so the header reaches offset
    // 0 only if the writer goes back there itself. The 14 bytes after it are why the size is
    // tested with "at least 40".
    flWrite(f, "junk that the header overwrites, and more after it....", 54);
    // Taken before the write, so the stamp cannot be earlier; the upper bound leaves five seconds
    // for a slow machine.
    int32_t before = static_cast<int32_t>(time(nullptr));
    EXPECT_EQ(qzfWriteHdr(f, "FORM"), 40);
    flClose(f);
    std::string b = FlTestDir::read(path);
    ASSERT_GE(b.size(), 40u);
    EXPECT_EQ(b.substr(0, 8), std::string("Quvane\0\0", 8));
    EXPECT_EQ(b.substr(8, 8), std::string("3.0\0\0\0\0\0", 8));
    EXPECT_EQ(b.substr(16, 12), std::string("FORM\0\0\0\0\0\0\0\0", 12));
    int32_t stamp, build, zero;
    memcpy(&stamp, &b[28], 4);
    memcpy(&build, &b[32], 4);
    memcpy(&zero, &b[36], 4);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, before + 5);
    EXPECT_EQ(build, 522);
    EXPECT_EQ(zero, 0);
}

TEST(QzfHdr, WriterWithVersionHasNoBuildNumber)
{
    FlTestDir dir;
    std::string path = dir.path("s.dat");
    HANDLE f = flCreate(path.c_str(), false);
    EXPECT_EQ(qzfWriteHdrAs(f, "QZSETUP", "4.0"), 40);
    flClose(f);
    std::string b = FlTestDir::read(path);
    ASSERT_EQ(b.size(), 40u);
    EXPECT_EQ(b.substr(8, 8), std::string("4.0\0\0\0\0\0", 8));
    EXPECT_EQ(b.substr(16, 12), std::string("QZSETUP\0\0\0\0\0", 12));
    // The other writer stores 522 in these four bytes; with the version passed in they are zero.
    EXPECT_EQ(b.substr(32, 4), std::string(4, '\0'));
}

namespace {
// Succeeds but writes only half: for the 40 header bytes it reports 20 done. The writer can notice
// this only by comparing the count, not by the BOOL result.
BOOL WINAPI shortWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    return WriteFile(h, p, n / 2, done, o);
}
}  // namespace

TEST(QzfHdr, ShortWriteReportsAndAnswersZero)
{
    FlTestDir dir;
    ReportLog log;
    HANDLE f = flCreate(dir.path("w.qz").c_str(), false);
    FlOsHooks hooks = flGetOsHooks();
    hooks.writeFile = shortWrite;
    flSetOsHooks(&hooks);
    int32_t n = qzfWriteHdr(f, "FORM");
    // Withdrawn before the assertions, because a failing ASSERT returns from the test and would
    // leave the short write installed for later ones.
    flSetOsHooks(nullptr);
    flClose(f);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(ReportLog::ids().size(), 1u);
    EXPECT_EQ(ReportLog::ids()[0], std::make_pair(603, 0));
}

TEST(QzfHdr, ChecksGiveTheirResultsAndTexts)
{
    // Result 1 is a match, 3 a foreign logo or type, 4 a wrong version. An empty type or version
    // in the call matches anything, and letter case is ignored in logo and type.
    struct Case {
        const char* name;
        std::string bytes;
        const char* type;
        const char* version;
        int result;
        int text;        // reported id, 0 for none
        int formResult;  // the page-file reader's check
    };
    // The third row is the one where the two checks part: the general check accepts that logo with
    // result 1, the form check answers 3.
    const Case cases[] = {
        {"own", hdrBytes("Quvane", "3.0", "FORM"), "FORM", "3.0", 1, 0, 1},
        {"nimbo", hdrBytes("Nimbo", "3.0", "FORM"), "FORM", "", 1, 0, 1},
        {"zolvu", hdrBytes("Zolvu", "3.0", "FORM"), "FORM", "", 1, 0, 3},
        {"lower-case type", hdrBytes("Quvane", "3.0", "form"), "FORM", "", 1, 0, 1},
        {"logo in other case", hdrBytes("QUVANE", "3.0", "FORM"), "FORM", "", 1, 0, 1},
        {"foreign logo", hdrBytes("Other", "3.0", "FORM"), "FORM", "", 3, 605, 3},
        {"logo prefix only", hdrBytes("Quvan", "3.0", "FORM"), "FORM", "", 3, 605, 3},
        {"logo with a tail", hdrBytes("QuvaneX", "3.0", "FORM"), "FORM", "", 3, 605, 3},
        {"other type", hdrBytes("Quvane", "3.0", "DATA"), "FORM", "", 3, 606, 3},
        {"wrong version", hdrBytes("Quvane", "2.0", "FORM"), "FORM", "3.0", 4, 607, 4},
        {"any version", hdrBytes("Quvane", "9.9", "FORM"), "FORM", "", 1, 0, 1},
        {"any type", hdrBytes("Quvane", "1.0", "PALETTE"), "", "", 1, 0, 1},
        // Fields filled to their last byte carry no NUL: compared within them.
        {"full fields", hdrBytes("Quvane", "3.0.0001", "KZXRC031199X"), "KZXRC031199X", "3.0.0001", 1, 0, 1},
        {"full type, shorter expected", hdrBytes("Quvane", "3.0", "FORMFORMFORM"), "FORM", "", 3, 606, 3},
        {"full version, shorter expected", hdrBytes("Quvane", "3.0AAAAA", "FORM"), "", "3.0", 4, 607, 4},
    };
    FlTestDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.write("h.qz", c.bytes + "rest of file");
        ReportLog log;
        // 52 is the whole file: 40 header bytes plus the 12 of "rest of file". A match takes the
        // header off and leaves 12; a refusal must leave the count alone.
        int32_t left = 52;
        EXPECT_EQ(check(path, c.type, c.version, true, &left), c.result);
        EXPECT_EQ(left, c.result == 1 ? 12 : 52);
        if (c.text) {
            ASSERT_EQ(ReportLog::ids().size(), 1u);
            EXPECT_EQ(ReportLog::ids()[0].first, c.text);
        } else {
            EXPECT_TRUE(ReportLog::ids().empty());
        }
        // Emptied so that the two quiet calls below are judged on their own; they also show that a
        // null count pointer is accepted.
        ReportLog::ids().clear();
        EXPECT_EQ(check(path, c.type, c.version, false, nullptr), c.result);
        EXPECT_EQ(check(path, c.type, c.version, false, nullptr, true), c.formResult);
        EXPECT_TRUE(ReportLog::ids().empty()) << "quiet checks report nothing";
    }
}

TEST(QzfHdr, ShortFileIsUnreadable)
{
    FlTestDir dir;
    // 39 bytes are one short of a header. That is result 2, distinct from the 3 and 4 of headers
    // that could be read but did not match.
    std::string path = dir.write("short.qz", hdrBytes("Quvane", "3.0", "FORM").substr(0, 39));
    ReportLog log;
    MsgRecorder boxes;
    int32_t left = 39;
    FileHeader out;
    memset(&out, 0x55, sizeof out);
    HANDLE f = flOpenReadQuiet(path.c_str());
    EXPECT_EQ(qzfCheckHdrMsg(f, &left, &out, "FORM", ""), 2);
    EXPECT_EQ(left, 39);
    EXPECT_EQ(static_cast<unsigned char>(out.logo[0]), 0x55) << "nothing copied";
    ASSERT_EQ(ReportLog::ids().size(), 1u);
    EXPECT_EQ(ReportLog::ids()[0].first, 604);
    EXPECT_EQ(qzfCheckFormHdr(f, &left, &out, "FORM", ""), 2);
    EXPECT_EQ(ReportLog::ids().size(), 1u) << "the form check leaves the text to its caller";
    flClose(f);
}

TEST(QzfHdr, FormHeaderCheckOfFormFiles)
{
    FlTestDir dir;
    std::string own = dir.write("own.qz", hdrBytes("Quvane", "2.5", "FORM"));
    std::string zolvu = dir.write("zolvu.qz", hdrBytes("Zolvu", "3.0", "FORM"));
    FileHeader h;
    // The file is nothing but its header, so a successful check brings the count from 40 to 0.
    // Version 2.5 passes, as this call does not insist on a version.
    int32_t left = 40;
    HANDLE f = flOpenReadQuiet(own.c_str());
    EXPECT_TRUE(qzfCheckFormHdrMsg(f, &left, &h));
    EXPECT_EQ(std::string(h.version), "2.5");
    EXPECT_EQ(left, 0);
    flClose(f);
    EXPECT_TRUE(qzfIsForm(own.c_str()));
    EXPECT_FALSE(qzfIsForm(zolvu.c_str()));
    EXPECT_EQ(qzfFileKind(zolvu.c_str(), false), 0);
}

TEST(QzfHdr, TypeCodesAndFileKinds)
{
    // Letter case does not matter but the whole word must match: "form" gives 1, while "FORMX"
    // gives 0.
    const struct { const char* word; int code; } cases[] = {
        {"FORM", 1}, {"form", 1}, {"DATA", 2}, {"DBDIC", 3}, {"SYSLOG", 4}, {"DBLOG", 5},
        {"OLB", 6}, {"PTNLIB", 7}, {"KZRCD", 9}, {"KZXRC031199", 10}, {"FORMDB", 11},
        {"PALETTE", 0}, {"FORMX", 0}, {"", 0},
    };
    ReportLog log;
    for (const auto& c : cases) EXPECT_EQ(qzfTypeCode(c.word, false), c.code) << c.word;
    EXPECT_TRUE(ReportLog::ids().empty());

    FlTestDir dir;
    EXPECT_TRUE(qzfIsLibrary(dir.write("l.olb", hdrBytes("Nimbo", "1.0", "olb")).c_str()));
    EXPECT_EQ(qzfFileKind(dir.write("p.ptn", hdrBytes("Quvane", "3.0", "PTNLIB")).c_str(), false), 7);
    EXPECT_EQ(qzfFileKind(dir.write("x.dat", hdrBytes("Quvane", "3.0", "PALETTE")).c_str(), false), 0);
    // An empty file has no header to read; the answer is the same 0 as for an unknown type word,
    // and nothing is reported.
    EXPECT_EQ(qzfFileKind(dir.write("e.dat", "").c_str(), false), 0);
    EXPECT_TRUE(ReportLog::ids().empty());
}

TEST(QzfHdr, UnknownTypeWordReportedUnderItsCaption)
{
    ReportLog log;
    EXPECT_EQ(qzfTypeCode("XYZ", true), 0);
    ASSERT_EQ(ReportLog::ids().size(), 1u);
    // The pair is text first, then caption. A failed header write uses caption 0 instead.
    EXPECT_EQ(ReportLog::ids()[0], std::make_pair(5200, 5000));
}

TEST(QzfHdr, ReadByNameAndHeaderText)
{
    FlTestDir dir;
    std::string path = dir.write("n.qz", hdrBytes("Quvane", "3.0", "FORM") + "more");
    FileHeader h;
    ASSERT_TRUE(qzfReadHdrByNameEx(path.c_str(), &h, false));
    EXPECT_EQ(std::string(h.type), "FORM");
    MsgRecorder boxes;
    EXPECT_FALSE(qzfReadHdrByNameEx(dir.write("e.qz", "").c_str(), &h, false));
    EXPECT_FALSE(qzfReadHdrByNameEx(dir.write("s.qz", "Quvane").c_str(), &h, false));
    EXPECT_EQ(boxes.count(), 0u);

    LeakCheck leaks;
    FileHeader full;
    // Logo and version fill all 8 bytes and have no NUL, so the text below comes out right only if
    // each is cut at its field width.
    memcpy(&full, hdrBytes("QuvaneXY", "3.0.0001", "FORM").data(), 40);
    GmHandle t = qzfHeaderText(&full);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(gmSize(t), 256u);
    {
        GmLock<char> p(t);
        EXPECT_STREQ(p.get(), "Quillvane File Header: \r\nLogo:    QuvaneXY\r\nVersion: 3.0.0001");
    }
    gmFree(t);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfHdr, ProgramsCarryTheTextsOfTheIds)
{
    // This test program has no string table; the two programs do.
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string root(self);
    // Cuts the program's own name and then two directories, so a test at root\a\b\test.exe looks
    // for the two programs in root.
    for (int up = 0; up < 3; ++up) root = root.substr(0, root.find_last_of("\\/"));
    const struct { int id; const char* text; } texts[] = {
        {603, "Failed to write header infomation"}, {604, "Reading file header failed"},
        {605, "Not a Quillvane file"}, {606, "Incorrect file type"}, {607, "Wrong version"},
        {5000, "Press OK button to continue"}, {5200, "Unrecognized file type "},
    };
    for (const char* program : {"qzedit.exe", "zolt.exe"}) {
        SCOPED_TRACE(program);
        // Loaded as a data file: the strings can be read without running any of the program's
        // code.
        HMODULE m = LoadLibraryExA((root + "\\" + program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m, nullptr);
        for (const auto& t : texts) {
            // Starts empty, so an id without a string fails the comparison instead of showing the
            // text of the previous one.
            char buf[256] = "";
            LoadStringA(m, t.id, buf, sizeof buf);
            EXPECT_STREQ(buf, t.text) << t.id;
        }
        FreeLibrary(m);
    }
}
