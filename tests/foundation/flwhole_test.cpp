/*
 * Exercises the whole-file helpers: loading, line reading, writing, appending, wiping, renaming
 * and copying. Each test works in its own temporary directory and compares the return value, the
 * bytes left on disk and often the number of message boxes a recorder caught. Disk errors are made
 * by swapping the write function in the shared hook table, which the fixture copies at
 * construction and puts back in TearDown. The "Zolt" name given in SetUp is what turns up in the
 * box captions.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
struct FlWhole : testing::Test {
    FlTestDir tmp;
    // Taken while the fixture is built, so before a test can call useWrite.
    FlOsHooks saved = flGetOsHooks();
    void SetUp() override { msgInit(nullptr, "Zolt"); }
    void TearDown() override
    {
        // The hook table outlives the test; without this a full-disk write would carry over into
        // the tests that follow.
        flSetOsHooks(&saved);
        msgInit(nullptr, nullptr);
    }
};

// Reads up to the first NUL, so it suits text blocks only; data with a NUL inside has to be
// compared by length.
std::string wholeText(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get()) : std::string();
}

// A disk that fills up half-way through every write.
BOOL WINAPI diskFullWrite(HANDLE h, LPCVOID data, DWORD n, LPDWORD put, LPOVERLAPPED)
{
    // Half the bytes really reach the file: of 10 bytes 5 are written before the failure. That
    // leaves a partial file or tail for the code under test to undo.
    WriteFile(h, data, n / 2, put, nullptr);
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

// Shared by the recording hook and its test, which must clear both before use.
std::vector<DWORD> g_pieces;
std::string g_written;
BOOL WINAPI recordingWrite(HANDLE h, LPCVOID data, DWORD n, LPDWORD put, LPOVERLAPPED o)
{
    g_pieces.push_back(n);
    g_written.append(static_cast<const char*>(data), n);
    return WriteFile(h, data, n, put, o);
}

void useWrite(BOOL(WINAPI* fn)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED))
{
    // Starts from the current table, so only the write entry changes and the other hooks stay as
    // they were.
    FlOsHooks hooks = flGetOsHooks();
    hooks.writeFile = fn;
    flSetOsHooks(&hooks);
}
}  // namespace

TEST_F(FlWhole, LoadFileGivesANulTerminatedCopy)
{
    std::string p = tmp.write("a.txt", "hello");
    LeakCheck leaks;
    GmHandle h = flLoadFile(p.c_str(), true);
    ASSERT_NE(h, nullptr);
    // Five letters and the closing NUL; the block may be larger.
    EXPECT_GE(gmSize(h), 6u);
    EXPECT_EQ(wholeText(h), "hello");
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(FlWhole, LoadFileOfAnEmptyFileGivesNoneAndNoBox)
{
    std::string p = tmp.write("empty.txt", "");
    MsgRecorder rec;
    EXPECT_EQ(flLoadFile(p.c_str(), true), nullptr);
    EXPECT_EQ(flLoadFileReport(p.c_str()), nullptr);
    EXPECT_EQ(flLoadPrefixed(p.c_str()), nullptr);
    // A null handle alone does not tell an empty file from a missing one; with flLoadFileReport
    // only the missing one brings up a box.
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(flLoadFile(tmp.path("missing").c_str(), false), nullptr);
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(flLoadFileReport(tmp.path("missing").c_str()), nullptr);
    EXPECT_EQ(rec.count(), 1u);
}

TEST_F(FlWhole, LoadPrefixedMakesAPrefixBufOfTheWholeFile)
{
    std::string p = tmp.write("a.bin", std::string("ab\0c", 4));
    GmHandle h = flLoadPrefixed(p.c_str());
    ASSERT_NE(h, nullptr);
    // Four bytes of prefix and four of data, which is why the data is read from offset 4.
    EXPECT_EQ(gmPrefixSize(h), 8);
    {
        GmLock<char> b(h);
        EXPECT_EQ(std::string(b.get() + 4, 4), std::string("ab\0c", 4));
    }
    gmFree(h);
}

TEST_F(FlWhole, ReadLineKeepsTheCarriageReturnAndTellsEmptyLinesFromTheEnd)
{
    std::string p = tmp.write("lines.txt", "abc\r\n\nlast");
    HANDLE f = flOpenReadQuiet(p.c_str());
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    LeakCheck leaks;
    const struct {
        const char* line;  // null: no handle
        // An empty line and the end of the file both give a null handle; only this value separates
        // them. The last line has no line feed, so it already comes with 1.
        int end;
    } rows[] = {{"abc\r", 0}, {nullptr, 0}, {"last", 1}, {nullptr, 1}};
    // Longer than the lines to come, so text left over from an earlier use would show.
    GmHandle block = gmFromStr("a much longer text left from before");
    for (const auto& r : rows) {
        int end = -1;
        // The call takes over the block passed in: nothing here frees one, yet the leak count ends
        // at zero. After the empty line the block passed in is null.
        block = flReadLine(f, block, &end);
        EXPECT_EQ(end, r.end);
        if (r.line) {
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(wholeText(block), r.line);
        } else {
            EXPECT_EQ(block, nullptr);
        }
    }
    flClose(f);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(FlWhole, LineLengthStopsAtTheLineFeed)
{
    std::string p = tmp.write("lines.txt", "abcd\nxy");
    HANDLE f = flOpenReadQuiet(p.c_str());
    int end = -1;
    EXPECT_EQ(flLineLength(f, &end), 4);
    EXPECT_EQ(end, 0);
    // Four characters and the line feed are consumed, so the next call starts at "x".
    EXPECT_EQ(flTell(f), 5u);
    EXPECT_EQ(flLineLength(f, &end), 2);
    EXPECT_EQ(end, 1);
    flClose(f);
}

TEST_F(FlWhole, WriteStringFileOfAnEmptyTextMakesNoFile)
{
    std::string p = tmp.path("s.txt");
    MsgRecorder rec;
    EXPECT_FALSE(flWriteStringFile(p.c_str(), "", false));
    EXPECT_FALSE(flWriteStringFile(p.c_str(), nullptr, false));
    EXPECT_FALSE(FlTestDir::exists(p));
    EXPECT_TRUE(flWriteStringFile(p.c_str(), "text", false));
    EXPECT_EQ(FlTestDir::read(p), "text");
    EXPECT_TRUE(flWriteTextFile(p.c_str(), "other", false));
    EXPECT_EQ(FlTestDir::read(p), "other");
    EXPECT_EQ(rec.count(), 0u);
    // One more than a signed 16-bit count can hold; the text is refused before a file appears.
    std::string big(32768, 'x');
    EXPECT_FALSE(flWriteTextFile(tmp.path("big.txt").c_str(), big.c_str(), false));
    EXPECT_FALSE(FlTestDir::exists(tmp.path("big.txt")));
}

TEST_F(FlWhole, WriteStringFileDeclinedOrReadOnlyKeepsTheOldFile)
{
    std::string p = tmp.write("s.txt", "old");
    MsgRecorder rec;
    rec.answer(IDCANCEL);
    EXPECT_FALSE(flWriteStringFile(p.c_str(), "new", true));
    EXPECT_EQ(rec.count(), 1u);
    SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_READONLY);
    // The last argument is false here, so the second box is the read-only message and not another
    // question.
    EXPECT_FALSE(flWriteStringFile(p.c_str(), "new", false));
    EXPECT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.last().text, "File \r\n  " + p + "\r\nis read-only.");
    EXPECT_EQ(FlTestDir::read(p), "old");
}

TEST_F(FlWhole, DiskFullDuringANewFileReportsOnceAndRemovesTheFile)
{
    std::string p = tmp.path("full.txt");
    useWrite(diskFullWrite);
    MsgRecorder rec;
    EXPECT_FALSE(flWriteStringFile(p.c_str(), "0123456789", false));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Error writing file\r\n  " + p);
    EXPECT_EQ(rec.last().caption, "Zolt Warning");
    EXPECT_FALSE(FlTestDir::exists(p));

    // The file is missing again, so the append has to create it and must also remove it on
    // failure.
    EXPECT_FALSE(flAppendString(p.c_str(), "0123456789"));
    EXPECT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.last().text, "Error writing file\r\n  " + p);
    EXPECT_FALSE(FlTestDir::exists(p));
}

TEST_F(FlWhole, DiskFullDuringAnAppendLeavesTheFileAsItWas)
{
    std::string p = tmp.write("log.txt", "first\r\n");
    useWrite(diskFullWrite);
    MsgRecorder rec;
    EXPECT_FALSE(flAppendString(p.c_str(), "second line\r\n"));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Error writing file\r\n  " + p);
    // Of the 13 new bytes 6 reached the disk and had to be cut off again.
    EXPECT_EQ(FlTestDir::read(p), "first\r\n");
}

TEST_F(FlWhole, AppendAddsToAnExistingFileOrMakesANewOne)
{
    std::string p = tmp.path("log.txt");
    MsgRecorder rec;
    EXPECT_FALSE(flAppendBytes(p.c_str(), "x", 0));
    EXPECT_FALSE(FlTestDir::exists(p));
    EXPECT_TRUE(flAppendString(p.c_str(), "one\r\n"));
    EXPECT_TRUE(flAppendString(p.c_str(), "two\r\n"));
    EXPECT_EQ(FlTestDir::read(p), "one\r\ntwo\r\n");
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(FlWhole, WipeDeleteZeroesTheWholeFileInPiecesThenDeletesIt)
{
    std::string p = tmp.write("secret.txt", std::string(1200, 's'));
    g_pieces.clear();
    g_written.clear();
    useWrite(recordingWrite);
    EXPECT_TRUE(flWipeDelete(p.c_str()));
    EXPECT_FALSE(FlTestDir::exists(p));
    // 1200 = 512 + 512 + 176: the last piece covers just the rest and does not lengthen the file.
    EXPECT_EQ(g_pieces, (std::vector<DWORD>{512, 512, 176}));
    EXPECT_EQ(g_written, std::string(1200, '\0'));
}

TEST_F(FlWhole, WipeDeleteWithAFailedWriteStillDeletesButAnswersFailure)
{
    std::string p = tmp.write("secret.txt", std::string(600, 's'));
    useWrite(diskFullWrite);
    MsgRecorder rec;
    EXPECT_FALSE(flWipeDelete(p.c_str()));
    EXPECT_FALSE(FlTestDir::exists(p));
    // One box, although 600 bytes would take two pieces.
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Error writing file\r\n  " + p);
}

TEST_F(FlWhole, DeleteRenameAndCopy)
{
    std::string a = tmp.write("a.txt", "A"), b = tmp.path("b.txt"), c = tmp.write("c.txt", "C");
    MsgRecorder rec;
    EXPECT_TRUE(flRename(a.c_str(), b.c_str()));
    EXPECT_FALSE(FlTestDir::exists(a));
    EXPECT_FALSE(flRename(a.c_str(), b.c_str()));
    // The target comes first: this copies b.txt over c.txt.
    EXPECT_TRUE(flCopy(c.c_str(), b.c_str()));  // over an existing target
    EXPECT_EQ(FlTestDir::read(c), "A");
    // The source a.txt was renamed away above, so there is nothing to copy.
    EXPECT_FALSE(flCopy(c.c_str(), a.c_str()));
    EXPECT_TRUE(flDelete(b.c_str()));
    EXPECT_FALSE(flDelete(b.c_str()));
    EXPECT_FALSE(flDelete(""));
    EXPECT_EQ(rec.count(), 0u);
}
