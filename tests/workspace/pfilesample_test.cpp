// The sample form the main job opens is a page file of this writer.
#include <gtest/gtest.h>
#include <string>
#include "tests/model/pfiletest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ws.h"

namespace {
// The repository's samples folder, as the program under Wine sees it.
std::string samplePath()
{
    std::string root = QUILLVANE_SOURCE_DIR;
    std::string path = "Z:" + root + "/samples/sample.qz";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}
}  // namespace

TEST(SampleForm, OpensWithItsPages)
{
    MsgRecorder boxes;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, samplePath().c_str(), 0, &page);
    ASSERT_NE(form, nullptr) << samplePath();
    GmHandle ws = wsNew(form);
    ASSERT_EQ(wsGetPageCount(ws), 5);
    GmHandle titles = qzfPageTitles(ws);
    {
        GmLock<char> t(titles);
        EXPECT_EQ(std::string(t.get()), "1. Cover\x1b" "2. Details\x1b" "3. Pictures\x1b" "4. Fields\x1b"
                                        "5. Tables\x1b");
    }
    gmFree(titles);
    EXPECT_EQ(nameOf(pgGetFirstObj(page)), "Header");
    EXPECT_EQ(obGetType(obGetNext(pgGetFirstObj(page))), kObtGroup);
    EXPECT_EQ(boxes.count(), 0u);
    wsFree(ws);
}
