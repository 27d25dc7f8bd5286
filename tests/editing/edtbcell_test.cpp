// A table cell edited in a page view with the real text editor behind the
// cell-editing hooks: typing, storing, Tab asking for the next cell, and
// ending the edit.
#include <gtest/gtest.h>
#include <string>
#include "editing/edtbhooks.h"
#include "editor/txeditstate.h"
#include "editor/txkeys.h"
#include "richtext/txcode.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbnav.h"
#include "tables/tbsel.h"
#include "tests/editing/edtest_util.h"
#include "tests/tables/tbtest_util.h"
#include "workspace/wstxhooks.h"

namespace {
// Runs one cell edit from start to end, with the real text editor hooked in behind the table code.
// SetUp registers the editor hooks, builds the view, installs the table hooks and opens a table
// with six texts for editing. The test makes a cell current, sends characters through txOnChar and
// reads the stored result back with text(). TearDown ends an edit that is still open, closes the
// table and removes the hooks while the view still exists.
struct EdTbCell : ActiveView {
    GmHandle table = nullptr;
    void SetUp() override
    {
        wsRegisterEditorHooks();
        ActiveView::SetUp();
        edInstallTbHooks();
        TbSpec s;
        s.texts = {"", "", "", "", "Old", ""};
        table = tbMakeTable(s);
        wsAppendObj(view, table);
        ASSERT_TRUE(tbOpenEdit(table));
    }
    void TearDown() override
    {
        if (tbHasCurCell()) tbEndCellEdit(view);
        tbCloseEdit();
        tbSetViewHooks(nullptr);
        ActiveView::TearDown();
    }
    static std::string text(int c, int r)
    {
        GmHandle t = tbTextDup(static_cast<int16_t>(c), static_cast<int16_t>(r));
        if (!t) return "<none>";
        std::string s;
        {
            // The lock has its own block so that it is released before gmFree gets the handle.
            GmLock<char> p(t);
            s.assign(p.get(), static_cast<size_t>(txstrlen(p.get())));
        }
        gmFree(t);
        return s;
    }
    bool posted(UINT msg, WPARAM wp)
    {
        MSG m;
        // Messages of this kind with another wParam are removed and dropped on the way to a match.
        while (PeekMessageA(&m, view, msg, msg, PM_REMOVE))
            if (m.wParam == wp) return true;
        return false;
    }
};

TEST_F(EdTbCell, TypedTextIsStoredAndTabAsksForTheNextCell)
{
    TbCell a;
    tbGetCellRec(&a, 0, 1);
    tbUnlockCells();
    tbSelSet(&a, &a);
    tbSelToCurCell(view);
    ASSERT_TRUE(tbIsCurCell(0, 1));
    ASSERT_NE(txGetEditObj(), nullptr);
    EXPECT_TRUE(txIsCellEdit());
    PageRect r;
    ASSERT_TRUE(tbGetEditTextRect(&r));
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 600);
    EXPECT_EQ(r.right, 1050);
    txOnChar(view, '4', 0);
    txOnChar(view, '2', 0);
    tbFlushCellEdit(view);
    EXPECT_NE(text(0, 1).find("42"), std::string::npos);
    txOnChar(view, '\t', 0);
    // Tab posts a request; posted() takes it off the queue undispatched, so the test calls
    // tbNextCell itself.
    EXPECT_TRUE(posted(1025, 1));
    tbNextCell(view);
    EXPECT_TRUE(tbIsCurCell(1, 1));
    EXPECT_NE(text(0, 1).find("42"), std::string::npos);
    EXPECT_NE(txGetEditObj(), nullptr);
    EXPECT_TRUE(tbEndCellEdit(view));
    EXPECT_EQ(txGetEditObj(), nullptr);
    // Nothing was typed into this cell, so ending its edit must leave its text.
    EXPECT_NE(text(1, 1).find("Old"), std::string::npos);
}
}  // namespace
