// Loading a run of pages with one open of the form's file.
#include <gtest/gtest.h>
#include "tests/model/pfiletest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ws.h"

namespace {
class PageRun : public WarmTest {};
}  // namespace

TEST_F(PageRun, EveryPageOfTheRunIsLoadedAsSaved)
{
    ScratchDir dir;
    const std::string path = dir.file("run.qz");
    GmHandle original = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), original, false, false));
    LeakCheck leaks;
    {
        GmHandle form = qzfOpenForm(nullptr, path.c_str(), -1, nullptr);
        ASSERT_NE(form, nullptr);
        GmHandle ws = wsNew(form);
        EXPECT_FALSE(wsLoadPages(ws, 1, 3)) << "beyond the last page";
        EXPECT_EQ(pgdGetPage(frmGetPgd(form), 1), nullptr);
        ASSERT_TRUE(wsLoadPages(ws, 1, 2));
        EXPECT_EQ(pgdGetPage(frmGetPgd(form), 0), nullptr);
        for (int i = 1; i < 3; ++i) {
            GmHandle page = pgdGetPage(frmGetPgd(form), i);
            ASSERT_NE(page, nullptr) << i;
            expectSameRecords(page, pgdGetPage(frmGetPgd(original), i), "page " + std::to_string(i));
        }
        ASSERT_TRUE(wsLoadPages(ws, 0, 3));
        expectSameRecords(pgdGetPage(frmGetPgd(form), 0), pgdGetPage(frmGetPgd(original), 0), "page 0");
        wsFree(ws);
    }
    EXPECT_EQ(leaks.delta(), 0);
    frmFree(original);
}

TEST_F(PageRun, AMissingFileLoadsNothing)
{
    ScratchDir dir;
    const std::string path = dir.file("gone.qz");
    GmHandle original = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), original, false, false));
    frmFree(original);
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), -1, nullptr);
    ASSERT_NE(form, nullptr);
    DeleteFileA(path.c_str());
    GmHandle ws = wsNew(form);
    MsgRecorder boxes;
    EXPECT_FALSE(wsLoadPages(ws, 0, 3));
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.last().text, "Read error");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pgdGetPage(frmGetPgd(form), i), nullptr);
    wsFree(ws);
}
