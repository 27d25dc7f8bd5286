// The command buffer of a page window, numbers from an argument or the
// buffer, and the argument errors in the window's pending error text.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "fillin/fiserror.h"
#include "fillin/valnum.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "tests/fillin/fistest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;

namespace {
class RcmdBuffer : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = newHost();
        page_ = pageWindow(host_, nullptr);
        ASSERT_NE(page_, nullptr);
    }
    void TearDown() override { DestroyWindow(host_); }
    // The array is not initialised: for an empty buffer this relies on rcmdGetBufferText writing
    // the terminator, which the comparison with "" below also needs.
    std::string bufferText()
    {
        char text[64];
        rcmdGetBufferText(page_, text, sizeof text);
        return text;
    }
    HWND host_ = nullptr;
    HWND page_ = nullptr;
};
}  // namespace

TEST_F(RcmdBuffer, SettersAndText)
{
    rcmdSetBufferText(page_, "hello");
    EXPECT_EQ(bufferText(), "hello");
    rcmdSetBufferShort(page_, -12);
    // The buffer keeps the kind of value it was given and turns it into text when asked. 70000
    // does not fit in 16 bits and goes in as a long.
    EXPECT_EQ(valKind(fisGetCmdBuffer(page_, nullptr)), kValShort);
    EXPECT_EQ(bufferText(), "-12");
    rcmdSetBufferLong(page_, 70000);
    EXPECT_EQ(valKind(fisGetCmdBuffer(page_, nullptr)), kValLong);
    EXPECT_EQ(bufferText(), "70000");
    GmHandle copy = rcmdBufferTextCopy(page_);
    ASSERT_NE(copy, nullptr);
    {
        GmLock<char> p(copy);
        EXPECT_STREQ(p.get(), "70000");
    }
    gmFree(copy);
    // Three bytes hold two characters and the terminator, so "70000" is cut to "70". The result
    // counts the characters copied, not the length of the value.
    char small[3];
    EXPECT_EQ(rcmdGetBufferText(page_, small, sizeof small), 2);
    EXPECT_STREQ(small, "70");
    // A double is held but has no text form here: the text is empty and the copy is null.
    // NumberArg below shows that it can still be read as a number.
    rcmdSetBufferValue(page_, valNewDouble(nullptr, 2.5));
    EXPECT_EQ(bufferText(), "");
    EXPECT_EQ(rcmdBufferTextCopy(page_), nullptr);
    // Setting an empty text leaves no value at all, not a value of length 0.
    rcmdSetBufferText(page_, "");
    EXPECT_EQ(fisGetCmdBuffer(page_, nullptr), nullptr);
}

TEST_F(RcmdBuffer, NumberArg)
{
    struct Case {
        const char* arg;
        const char* buffer;  // null: empty buffer
        int ok;
        double value;
    };
    // A number in the argument wins over the buffer, and a blank or null argument falls back to
    // it. An argument that is not a number fails at once: "abc" does not fall back to the 12.
    const Case cases[] = {
        {"", "12.5", 1, 12.5},     {nullptr, "12.5", 1, 12.5}, {"   ", " 7 ", 1, 7.0},
        {"", nullptr, 0, 0},       {" 3.25 ", nullptr, 1, 3.25}, {"-4", "99", 1, -4.0},
        {"abc", "12", 0, 0},       {"", "abc", 0, 0},          {"1.5x", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        rcmdSetBufferText(page_, c.buffer);
        // The value starts at -99 and must still be -99 after a failure, so callers keep their own
        // default.
        double v = -99;
        // Streaming a null char pointer is undefined, so the null argument is given a name here.
        EXPECT_EQ(rcmdNumberArg(page_, c.arg, &v), c.ok) << (c.arg ? c.arg : "null");
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.value) << (c.arg ? c.arg : "null");
        else EXPECT_DOUBLE_EQ(v, -99) << (c.arg ? c.arg : "null");
    }
    rcmdSetBufferShort(page_, 41);
    double v = 0;
    EXPECT_EQ(rcmdNumberArg(page_, "", &v), 1);
    EXPECT_DOUBLE_EQ(v, 41.0);
    rcmdSetBufferValue(page_, valNewDouble(nullptr, 0.125));
    EXPECT_EQ(rcmdNumberArg(page_, nullptr, &v), 1);
    EXPECT_DOUBLE_EQ(v, 0.125);
    // Without a window there is no buffer to fall back to, so an empty argument fails.
    EXPECT_EQ(rcmdNumberArg(nullptr, "", &v), 0);
}

TEST_F(RcmdBuffer, ArgumentErrorTexts)
{
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {-1, "put command syntax error."},
        {-2, "Field specified in the put command not found."},
        {-4, "put command error. Field name not in RPTB"},
        {-5, "put command parameter error."},
    };
    for (const Case& c : cases) {
        // Cleared before each code, so a text left by the previous round cannot pass for this
        // one's.
        fisClearLastError(page_);
        rcmdArgError(page_, c.code, "put");
        char text[256] = "";
        ASSERT_TRUE(fisGetLastError(page_, text, sizeof text)) << c.code;
        // The pending text may hold more than the message, so the message is looked for inside it.
        EXPECT_NE(std::string(text).find(c.text), std::string::npos) << text;
    }
    fisClearLastError(page_);
    // The code -3 is passed over in silence: nothing is put into the pending error text.
    rcmdArgError(page_, -3, "put");
    char text[256] = "";
    EXPECT_FALSE(fisGetLastError(page_, text, sizeof text));
}

TEST_F(RcmdBuffer, FileNotFound)
{
    MsgRecorder boxes;
    fisClearLastError(page_);
    // One call reports twice: the box breaks the line before the path, while the pending error has
    // it all on one line.
    rcmdFileNotFound(page_, "C:\\none.txt");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Could not find file: \r\n  C:\\none.txt");
    char text[256] = "";
    ASSERT_TRUE(fisGetLastError(page_, text, sizeof text));
    EXPECT_NE(std::string(text).find("Could not find file: C:\\none.txt"), std::string::npos) << text;
}

TEST_F(RcmdBuffer, NoMemoryLeavesTheBufferEmpty)
{
    // The count of live blocks is taken before the failures so that the last line can show that
    // neither of them leaked one.
    const int32_t before = gmLiveBlocks();
    gmFailAfter(1);
    rcmdSetBufferText(page_, "lost");
    gmFailAfter(0);
    // The buffer must be empty, not still holding an older value or one half made.
    EXPECT_EQ(fisGetCmdBuffer(page_, nullptr), nullptr);
    gmFailAfter(1);
    rcmdSetBufferLong(page_, 5);
    gmFailAfter(0);
    // After the second failure the buffer must still be readable. What it holds then is not
    // checked, only that setting null afterwards gives every block back.
    char text[8];
    rcmdGetBufferText(page_, text, sizeof text);
    rcmdSetBufferText(page_, nullptr);
    EXPECT_EQ(gmLiveBlocks(), before);
}
