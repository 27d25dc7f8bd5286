// The pages of another page file read one at a time: their names, one page
// record, the layers such a page brings along, and damaged files refused
// with a message and nothing left behind.
#include <gtest/gtest.h>
#include <string>
#include "model/layer.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
class OtherPages : public WarmTest {
protected:
    ScratchDir dir;
    std::string path;
    // Saves the sample form to a file and frees it, so the tests work from what the file holds.
    void SetUp() override
    {
        WarmTest::SetUp();
        path = dir.file("other.qz");
        GmHandle form = richForm();
        ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
        frmFree(form);
    }
    // The length is bounded by the block's size, so text without a closing zero is not read past
    // its end. A null block gives a marker that differs from an empty text.
    std::string text(GmHandle block)
    {
        if (!block) return "<none>";
        GmLock<char> p(block);
        return std::string(p.get(), strnlen(p.get(), gmSize(block)));
    }
    std::vector<std::string> names(GmHandle page)
    {
        std::vector<std::string> out;
        for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
            // Set to empty again on each pass, so an object without a name adds an empty string
            // and not the name of the one before.
            char name[40] = "";
            obGetName(h, name);
            out.push_back(name);
        }
        return out;
    }
};
}  // namespace

TEST_F(OtherPages, NamesNumberedOnePerPageEachEndedByEscape)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(frmGetPageCount(form), 3);
    GmHandle list = qzfReadPageNames(nullptr, path.c_str(), frmGetPgd(form), 3);
    // The literal is split after each escape because a hex escape takes in all hex digits that
    // follow: "\x1b2" would be read as one character number 0x1b2. Pages without a name keep their
    // number and their closing escape.
    EXPECT_EQ(text(list), "1. \x1b" "2. Details\x1b" "3. \x1b");
    gmFree(list);
    // A count beyond the directory reads only the pages it holds.
    list = qzfReadPageNames(nullptr, path.c_str(), frmGetPgd(form), 40);
    EXPECT_EQ(text(list), "1. \x1b" "2. Details\x1b" "3. \x1b");
    gmFree(list);
    frmFree(form);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(OtherPages, EachPageReadWithItsOwnObjects)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    ASSERT_NE(form, nullptr);
    // The empty name stands for an unnamed object on the first page, which must keep its place
    // between the two named ones.
    const struct { int index; std::vector<std::string> objs; } kCases[] = {
        {0, {"First", "", "Last"}},
        {1, {"Second"}},
        {2, {"Third", "Fourth"}},
    };
    for (const auto& c : kCases) {
        GmHandle page = qzfReadPageOf(nullptr, path.c_str(), frmGetPgd(form), c.index);
        ASSERT_NE(page, nullptr) << c.index;
        EXPECT_EQ(names(page), c.objs) << c.index;
        pgFree(page);
    }
    frmFree(form);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(OtherPages, MissingFileOrEntryIsToldOnce)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    ASSERT_NE(form, nullptr);
    const std::string gone = dir.file("gone.qz");
    EXPECT_EQ(qzfReadPageOf(nullptr, gone.c_str(), frmGetPgd(form), 0), nullptr);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("does not exist"), std::string::npos) << boxes.last().text;
    // The form has three pages, 0 to 2, so 3 is the first index past the end. This call and the
    // next with -1 add one message each, which takes the count from 1 to 3.
    EXPECT_EQ(qzfReadPageOf(nullptr, path.c_str(), frmGetPgd(form), 3), nullptr);
    EXPECT_EQ(qzfReadPageOf(nullptr, path.c_str(), frmGetPgd(form), -1), nullptr);
    EXPECT_EQ(boxes.count(), 3u);
    EXPECT_EQ(qzfReadPageNames(nullptr, gone.c_str(), frmGetPgd(form), 3), nullptr);
    EXPECT_EQ(boxes.count(), 4u);
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
}

// Bytes of the saved file damaged at places drawn from a fixed sequence:
// the form is refused, or its names and every page are read or refused,
// never a crash, never a leak.
TEST_F(OtherPages, DamagedFilesAreRefusedOrReadWhole)
{
    const Bytes good = readBytes(path);
    ASSERT_GT(good.size(), 200u);
    const std::string bad = dir.file("bad.qz");
    Rng rng(0x82A1);
    int formsRead = 0, pagesRead = 0;
    for (int round = 0; round < 160; ++round) {
        Bytes b = good;
        const int hits = 1 + static_cast<int>(rng.below(3));
        for (int i = 0; i < hits; ++i) {
            // Leaves the first 40 bytes alone and stays clear of the end: in a file of 1000 bytes
            // the position lies between 40 and 995, so a four-byte value put there still fits.
            const size_t at = 40 + rng.below(static_cast<uint32_t>(b.size() - 44));
            const int32_t values[] = {0, -1, 0x7FFFFFFF, 3, 40000, static_cast<int32_t>(b.size())};
            damagePlain(b, at, values[rng.below(6)], rng.below(4), rng);
        }
        // One round in five also cuts the file short, to a length between 40 bytes and one byte
        // less than it had.
        if (rng.below(5) == 0) b.resize(40 + rng.below(static_cast<uint32_t>(b.size() - 40)));
        writeBytes(bad, b);
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle form = qzfReadFormNamed(nullptr, bad.c_str());
        if (form) {
            ++formsRead;
            const int count = frmGetPageCount(form);
            // Only the reading matters here, so the list is freed unread; a refused one arrives as
            // null.
            gmFree(qzfReadPageNames(nullptr, bad.c_str(), frmGetPgd(form), count));
            // The count comes from the damaged file and may be huge, so at most eight pages are
            // tried per round.
            for (int i = 0; i < count && i < 8; ++i) {
                GmHandle page = qzfReadPageOf(nullptr, bad.c_str(), frmGetPgd(form), i);
                // Adds 1 for a page that was read and 0 for one that was refused.
                pagesRead += page != nullptr;
                pgFree(page);
            }
            frmFree(form);
        }
        EXPECT_EQ(leaks.delta(), 0) << "round " << round << ": " << hexOf(b).substr(0, 64);
    }
    // The sequence damages some copies where only object bytes change.
    EXPECT_GT(formsRead, 0);
    EXPECT_GT(pagesRead, 0);
}

TEST_F(OtherPages, MergedLayersJoinTheListsInForceOnce)
{
    // The layer lists in force are shared by the whole program, so the test sets them back before
    // it starts and again when it ends.
    lyrResetState();
    GmHandle form = richForm();
    GmHandle page = pgdGetPage(frmGetPgd(form), 0);   // used 1 and 3, 3 hidden
    pgMergeLayers(page);
    // Merging the same page again must add nothing: the count below stays at 2, for layers 1 and
    // 3.
    pgMergeLayers(page);
    GmHandle list = nullptr;
    int16_t count = 0, current = 0;
    lyrGetUsed(&list, &count, &current);
    EXPECT_EQ(count, 2);
    EXPECT_GE(lyrFindUsed(3), 0);
    EXPECT_TRUE(lyrIsHidden(3));
    EXPECT_FALSE(lyrIsHidden(1));
    EXPECT_EQ(lyrGetCurrent(), 1);   // the work layer stays
    frmFree(form);
    lyrResetState();
}

TEST_F(OtherPages, MergedLayerCountsBeyondTheirListsReadOnlyTheList)
{
    lyrResetState();
    GmHandle page = pgNewRecord(nullptr);
    {
        PgLock p(page);
        // The lists a new page comes with are freed through this copy before others take their
        // place; overwriting the handles alone would lose those blocks.
        LayerState old = p.data()->layers;
        lyrFreeState(&old);
        LayerState& st = p.data()->layers;
        int16_t used[2] = {7, 0}, hidden[1] = {7};
        st.used = gmFromBytes(used, sizeof used);
        st.hidden = gmFromBytes(hidden, sizeof hidden);
        st.editable = nullptr;
        // The counts claim far more than the blocks hold: 3000 used layers against two entries,
        // 500 hidden against one, and 12 editable with no list at all. The merge has to stop at
        // the end of each block.
        st.usedCount = 3000;
        st.hiddenCount = 500;
        st.editableCount = 12;
    }
    pgMergeLayers(page);
    GmHandle list = nullptr;
    int16_t count = 0, current = 0;
    lyrGetUsed(&list, &count, &current);
    // Of the page's two entries only 7 joins the list; the 0 is not taken as a layer.
    EXPECT_EQ(count, 2);   // 1 and 7
    EXPECT_TRUE(lyrIsHidden(7));
    // A call without a page is allowed and must simply return.
    pgMergeLayers(nullptr);
    pgFree(page);
    lyrResetState();
}
