/*
 * Checks the opening, creating and size functions for files, together with the message boxes they
 * show on failure. Each test makes its files in the fixture's temporary folder, brings about a
 * state such as missing, read-only or held by another handle, and compares the returned handle
 * with what MsgRecorder caught. The recorder also supplies the answers to questions, so no box
 * waits for a user. The fixture sets the program title "Zolt", from which the expected captions
 * are built.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "foundation/flfile.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
const unsigned kWarnType = MB_OK | MB_ICONEXCLAMATION;

struct FlOpen : testing::Test {
    FlTestDir tmp;
    void SetUp() override { msgInit(nullptr, "Zolt"); }
    void TearDown() override { msgInit(nullptr, nullptr); }
};

// Holds a file open with no sharing, as another program would.
struct ExclusiveOpen {
    HANDLE h;
    // Share mode 0 makes other attempts to open the file for reading or writing fail until this
    // handle closes. OPEN_EXISTING means the file must be there already, so tests write it first.
    explicit ExclusiveOpen(const std::string& p)
        : h(CreateFileA(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                        nullptr))
    {
    }
    ~ExclusiveOpen() { CloseHandle(h); }
};

void makeReadOnly(const std::string& p) { SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_READONLY); }
}  // namespace

// Null and empty names count as missing and folders as existing. A file held without sharing must
// still be found, so being unable to open it is not taken as absence.
TEST_F(FlOpen, ExistsForFilesFoldersAndHeldFilesNotForBlanksOrMissing)
{
    std::string file = tmp.write("a.txt", "x");
    EXPECT_FALSE(flExists(""));
    EXPECT_FALSE(flExists(nullptr));
    EXPECT_TRUE(flExists(file.c_str()));
    EXPECT_TRUE(flExists(tmp.dir().c_str()));
    EXPECT_TRUE(flExists(".."));
    EXPECT_FALSE(flExists(tmp.path("missing.txt").c_str()));
    EXPECT_FALSE(flExists(tmp.path("nofolder\\missing.txt").c_str()));
    ExclusiveOpen held(file);
    ASSERT_NE(held.h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(flExists(file.c_str()));
}

TEST_F(FlOpen, OpenReadGivesTheHandleAndSize)
{
    std::string file = tmp.write("a.txt", "hello");
    MsgRecorder rec;
    // Starts at a wrong value, so the 5 can only come from the call.
    uint32_t size = 99;
    HANDLE h = flOpenReadEx(file.c_str(), &size, true);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(flGetSize(h), 5u);
    flClose(h);
    EXPECT_EQ(flGetSizeByName(file.c_str()), 5u);
    // A missing file gives 0 without a box, so 0 alone does not tell it from an empty file.
    EXPECT_EQ(flGetSizeByName(tmp.path("missing").c_str()), 0u);
    EXPECT_EQ(rec.count(), 0u);
}

// The third argument of flOpenReadEx turns reporting on or off. Either way a failure sets the size
// to 0, here from 7, so a caller never keeps an old value.
TEST_F(FlOpen, OpenReadOfAMissingFileReportsOnceOrStaysQuiet)
{
    std::string missing = tmp.path("missing.txt");
    MsgRecorder rec;
    uint32_t size = 7;
    EXPECT_EQ(flOpenReadEx(missing.c_str(), &size, false), INVALID_HANDLE_VALUE);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(flOpenReadQuiet(missing.c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(flOpenRead(missing.c_str()), INVALID_HANDLE_VALUE);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, missing + "\r\n  does not exist");
    EXPECT_EQ(rec.last().caption, "Zolt Warning");
    EXPECT_EQ(rec.last().type, kWarnType);
    // An empty name is reported like any missing file, with nothing in front of the line break.
    EXPECT_EQ(flOpenRead(""), INVALID_HANDLE_VALUE);
    EXPECT_EQ(rec.last().text, "\r\n  does not exist");
}

// A sharing conflict gets the text of code 22 and not the general one of code 2.
TEST_F(FlOpen, OpenReadOfAFileHeldByAnotherOpenShowsTheInUseText)
{
    std::string file = tmp.write("held.txt", "x");
    ExclusiveOpen held(file);
    ASSERT_NE(held.h, INVALID_HANDLE_VALUE);
    MsgRecorder rec;
    EXPECT_EQ(flOpenRead(file.c_str()), INVALID_HANDLE_VALUE);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Can not open\r\n  " + file +
                                   "\r\nbecause it is currently opened by another process.");
    EXPECT_EQ(rec.last().caption, "Zolt Warning");
}

// The two calls report the same folder differently: reading gives the text of code 23, creating
// that of code 2. Each shows exactly one box.
TEST_F(FlOpen, OpeningAFolderFailsWithOneBox)
{
    MsgRecorder rec;
    EXPECT_EQ(flOpenRead(".."), INVALID_HANDLE_VALUE);
    EXPECT_EQ(flCreate("..", false), INVALID_HANDLE_VALUE);
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, "Access to \r\n  ..\r\nwas denied.");
    EXPECT_EQ(rec.boxes()[1].text, "Can not open\r\n ..");
    EXPECT_EQ(rec.boxes()[1].caption, "Zolt Warning");
}

// The texts are compared to the byte, including the single space that code 2 puts before the path
// where others have two. Code 9 is not in the table and falls back to code 2. The result is 1 for
// each row.
TEST_F(FlOpen, ReportErrorFormatsEveryCodeOfTheTable)
{
    const struct {
        int code;
        const char* text;
    } rows[] = {
        {1, "P\r\n  does not exist"},
        {2, "Can not open\r\n P"},
        {3, "Can not save to\r\n  P"},
        {4, "Reading\r\n  P\r\n failed"},
        {5, "Unexpected end of file encountered in reading\r\n  P"},
        {6, "Error writing file\r\n  P"},
        {21, "File \r\n  P\r\nis read-only."},
        {22, "Can not open\r\n  P\r\nbecause it is currently opened by another process."},
        {23, "Access to \r\n  P\r\nwas denied."},
        {9, "Can not open\r\n P"},
    };
    MsgRecorder rec;
    for (const auto& r : rows) {
        EXPECT_EQ(flReportError(nullptr, "P", r.code), 1);
        EXPECT_EQ(rec.last().text, r.text) << r.code;
        EXPECT_EQ(rec.last().caption, "Zolt Warning");
    }
    // 700 characters of path plus the 18 of the code-1 ending make 718; the text is cut to 519
    // instead of being refused.
    std::string longPath(700, 'x');
    flReportError(nullptr, longPath.c_str(), 1);
    EXPECT_EQ(rec.last().text.size(), 519u);
}

// Each line that is not empty gets a line break in front, so the text starts with one and an empty
// middle line leaves no gap.
TEST_F(FlOpen, WarnLinesJoinsTheNonEmptyLinesAndRefusesLongOnes)
{
    MsgRecorder rec;
    flWarnLines(nullptr, "File:", "C:\\a.qz", "is read-only.  Can not save to it.");
    EXPECT_EQ(rec.last().text, "\r\nFile:\r\nC:\\a.qz\r\nis read-only.  Can not save to it.");
    EXPECT_EQ(rec.last().caption, "Zolt Warning");
    flWarnLines(nullptr, "Save to", "", "failed");
    EXPECT_EQ(rec.last().text, "\r\nSave to\r\nfailed");
    // Two lines of 261 characters and their breaks come to 526, which is too long. No box is shown
    // at all, so the count stays at 2; flReportError would cut the text instead.
    std::string half(261, 'x');
    flWarnLines(nullptr, half.c_str(), half.c_str(), nullptr);
    EXPECT_EQ(rec.count(), 2u);
}

// A cancel and a failure both return INVALID_HANDLE_VALUE; only the cancelled flag tells them
// apart. After a cancel the file keeps its contents and no error box follows the question.
TEST_F(FlOpen, CreateOverAWritableFileAsksOnceAndCancelGivesNoFurtherBox)
{
    std::string file = tmp.write("a.txt", "keep");
    MsgRecorder rec;
    rec.answer(IDCANCEL);
    int cancelled = 0;
    EXPECT_EQ(flCreateEx(file.c_str(), true, &cancelled), INVALID_HANDLE_VALUE);
    EXPECT_EQ(cancelled, 1);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "File: \r\n" + file + "\r\nexists. Please select OK to overwrite.");
    EXPECT_EQ(rec.last().caption, "Zolt Message");
    EXPECT_EQ(rec.last().type, static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(FlTestDir::read(file), "keep");

    // An answer serves one box, so it is queued again. flCreate has no flag to report the cancel,
    // but must stay just as quiet.
    rec.answer(IDCANCEL);
    EXPECT_EQ(flCreate(file.c_str(), true), INVALID_HANDLE_VALUE);
    EXPECT_EQ(rec.count(), 2u);

    HANDLE h = flCreateEx(file.c_str(), true, &cancelled);  // answered OK
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The flag still held 1 from the first call, so the function itself resets it.
    EXPECT_EQ(cancelled, 0);
    flClose(h);
    EXPECT_EQ(rec.count(), 3u);
    // Agreeing to overwrite empties the file as soon as it is opened.
    EXPECT_EQ(FlTestDir::read(file), "");
}

// Both conditions are needed for the question: confirmation asked for and a file already there.
// Either one alone goes ahead without a box.
TEST_F(FlOpen, CreateWithoutConfirmOrOfANewFileAsksNothing)
{
    std::string file = tmp.write("a.txt", "old");
    MsgRecorder rec;
    HANDLE h = flCreate(file.c_str(), false);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    flClose(h);
    h = flCreate(tmp.path("new.txt").c_str(), true);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    flClose(h);
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_TRUE(FlTestDir::exists(tmp.path("new.txt")));
}

// Confirmation is on, yet the only box is the read-only warning: the attribute is checked before
// the overwrite question, and the contents stay untouched.
TEST_F(FlOpen, ReadOnlyFilesAreRefusedByTheCodesOwnCheck)
{
    std::string file = tmp.write("ro.txt", "keep");
    makeReadOnly(file);
    ASSERT_TRUE(flIsReadOnly(file.c_str()));
    const std::string code21 = "File \r\n  " + file + "\r\nis read-only.";
    MsgRecorder rec;
    EXPECT_EQ(flCreate(file.c_str(), true), INVALID_HANDLE_VALUE);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, code21);
    EXPECT_EQ(rec.last().caption, "Zolt Warning");

    EXPECT_EQ(flOpenReadWrite(file.c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.last().text, code21);

    // This function has its own wording and an Error caption, unlike the code-21 warning of the
    // two calls above.
    EXPECT_FALSE(flConfirmOverwrite(nullptr, file.c_str()));
    EXPECT_EQ(rec.last().text, "File: \r\n" + file + "\r\nis read-only.  Can not write to it.");
    EXPECT_EQ(rec.last().caption, "Zolt Error");
    EXPECT_EQ(FlTestDir::read(file), "keep");

    // Also lets the file be deleted afterwards, which Windows refuses while it is read-only.
    EXPECT_TRUE(flClearReadOnly(file.c_str()));
    EXPECT_FALSE(flIsReadOnly(file.c_str()));
    EXPECT_TRUE(flConfirmOverwrite(nullptr, tmp.path("missing").c_str()));
}

// No question is asked as confirmation is off, so the single box is the in-use text.
TEST_F(FlOpen, CreateOverAFileHeldByAnotherOpenShowsTheInUseText)
{
    std::string file = tmp.write("held.txt", "x");
    ExclusiveOpen held(file);
    MsgRecorder rec;
    EXPECT_EQ(flCreate(file.c_str(), false), INVALID_HANDLE_VALUE);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Can not open\r\n  " + file +
                                   "\r\nbecause it is currently opened by another process.");
}

// A missing file is created, but a missing folder is not, which gives a dependable system failure.
TEST_F(FlOpen, OpenReadWriteCreatesAMissingFileAndReportsSystemFailures)
{
    MsgRecorder rec;
    std::string file = tmp.path("rw.txt");
    HANDLE h = flOpenReadWrite(file.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(flWrite(h, "ab", 2), 2u);
    flClose(h);
    EXPECT_EQ(FlTestDir::read(file), "ab");
    EXPECT_EQ(rec.count(), 0u);

    std::string bad = tmp.path("nofolder\\rw.txt");
    EXPECT_EQ(flOpenReadWrite(bad.c_str()), INVALID_HANDLE_VALUE);
    ASSERT_EQ(rec.count(), 1u);
    const std::string& text = rec.last().text;
    const std::string head = "Error open file\r\n" + bad + "\r\n";
    // With a system message, the box names the file and then adds that message as one line of at
    // most 84 characters. The bounds are checked rather than the wording, which depends on the
    // system's language.
    if (rec.last().caption == "Zolt Error") {
        ASSERT_GT(text.size(), head.size());
        EXPECT_EQ(text.compare(0, head.size(), head), 0);
        EXPECT_LE(text.size() - head.size(), 84u);
        EXPECT_EQ(text.find("\r\n", head.size()), std::string::npos);
    } else {  // no system text: the plain code-2 text
        EXPECT_EQ(text, "Can not open\r\n " + bad);
    }
}

// Opening for writing is retried for a while when another handle is in the way. A hold of 150 ms
// is outlasted; one that runs 1500 ms past kFlReplaceWaitMs is not, and ends in one box.
TEST_F(FlOpen, OpenReadWriteWaitsAMomentForAFileAnotherProgramHolds)
{
    struct Case {
        const char* what;
        DWORD heldMs;
        bool opened;
    };
    const Case cases[] = {
        {"a reader lets go after 150 ms", 150, true},
        {"a reader holds on past the wait", kFlReplaceWaitMs + 1500, false},
    };
    for (const Case& c : cases) {
        std::string file = tmp.write("held.xdb", "old");
        // The reader shares reading only, so an open that asks for write access is refused until
        // this handle closes.
        HANDLE reader = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(reader, INVALID_HANDLE_VALUE) << c.what;
        std::thread letGo([reader, &c] {
            Sleep(c.heldMs);
            CloseHandle(reader);
        });
        // A new recorder for each row, so the count starts at 0.
        MsgRecorder rec;
        HANDLE h = flOpenReadWrite(file.c_str());
        // Joined before the checks: the reader is then closed in both rows, so the file can be
        // read here and written again for the next row.
        letGo.join();
        EXPECT_EQ(c.opened, h != INVALID_HANDLE_VALUE) << c.what;
        if (h != INVALID_HANDLE_VALUE) flClose(h);
        EXPECT_EQ(c.opened ? 0u : 1u, rec.count()) << c.what;
        if (!c.opened && rec.count()) EXPECT_EQ(0u, rec.last().text.find("Error open file\r\n" + file + "\r\n")) << c.what;
        // Opening for read and write must not empty an existing file, whether it succeeds or
        // fails.
        EXPECT_EQ("old", FlTestDir::read(file)) << c.what;
    }
}
