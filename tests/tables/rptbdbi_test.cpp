// The report table's data-source link command (2050): without a data-source
// layer it says so and leaves the table as it was, whatever column links
// the table's database interface holds, damaged ones among them (seeded
// random counts, lengths and bytes).
#include <gtest/gtest.h>
#include <cstring>
#include <cstdio>
#include <random>
#include <vector>
#include "formlogic/tagrec.h"
#include "model/obj.h"
#include "tables/rptbcmd.h"
#include "tables/rptbnew.h"
#include "tables/tbops.h"
#include "tests/support/msgrecorder.h"

namespace {
const char kNoSource[] = "Must connect to a DS before defining RPTB DBI.";

GmHandle report(int16_t columns)
{
    RptbPage page = {};
    page.font.lfHeight = -240;
    strcpy(page.font.lfFaceName, "Arial");
    PageRect rect = {0, 0, 3000, 1000};
    TbHead h = {};
    if (!rptbInitHeader(&page, &rect, &h, columns)) return nullptr;
    return rptbCreate(&rect, &h);
}

std::vector<unsigned char> bytes(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    return std::vector<unsigned char>(p, p + r->length);
}

// An interface record whose column-link entry (tag 8) holds the bytes.
GmHandle withLinks(GmHandle t, const std::vector<unsigned char>& list)
{
    GmHandle rec = tagRecSet(nullptr, list.data(), static_cast<int16_t>(list.size()), kTbDbColumnLinks);
    if (!rec) return t;
    t = tbSetDbLink(t, rec);
    gmFree(rec);
    return t;
}

std::vector<unsigned char> linkBytes(int16_t count, int16_t stored)
{
    std::vector<unsigned char> out(sizeof(TbLinkList) + count * sizeof(TbFieldLink), 0);
    TbLinkList head = {static_cast<int32_t>(out.size()), 0, stored};
    memcpy(out.data(), &head, sizeof head);
    for (int16_t i = 0; i < count; ++i) {
        TbFieldLink l = {};
        l.length = 46;
        l.minusOne = -1;
        l.column = static_cast<int16_t>(7 - i);
        snprintf(l.field, sizeof l.field, "F%d", i);
        memcpy(&out[sizeof head + i * sizeof l], &l, sizeof l);
    }
    return out;
}
}  // namespace

TEST(RptbDbi, WithoutADataSourceTheUserIsToldAndNothingChanges)
{
    MsgRecorder boxes;
    struct Case {
        int16_t count, stored;
    } cases[] = {{0, 0}, {2, 2}, {3, 3}, {5, 5}, {2, 40}, {2, -3}, {1, 32767}};
    for (const Case& k : cases) {
        boxes.clear();
        GmHandle t = report(3);
        ASSERT_NE(t, nullptr);
        if (k.count || k.stored) t = withLinks(t, linkBytes(k.count, k.stored));
        const std::vector<unsigned char> before = bytes(t);
        EXPECT_FALSE(rptbDbInterfaceCmd(nullptr, t)) << k.count << " " << k.stored;
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, kNoSource);
        EXPECT_EQ(bytes(t), before);
        gmFree(t);
    }
    // What is no report table is left alone without a word.
    boxes.clear();
    EXPECT_FALSE(rptbDbInterfaceCmd(nullptr, nullptr));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(RptbDbi, DamagedColumnLinksAreReadWithinTheirBytes)
{
    MsgRecorder boxes;
    std::mt19937 random(20261215);
    for (int round = 0; round < 200; ++round) {
        GmHandle t = report(4);
        ASSERT_NE(t, nullptr);
        std::vector<unsigned char> list = linkBytes(static_cast<int16_t>(random() % 5), 0);
        // The stored count, the list's own length and some bytes go wild;
        // the list may be cut short.
        const int16_t count = static_cast<int16_t>(random() % 70000 - 35000);
        memcpy(&list[6], &count, 2);
        const int32_t length = static_cast<int32_t>(random());
        memcpy(&list[0], &length, 4);
        for (int i = 0; i < 4 && list.size() > 8; ++i) list[8 + random() % (list.size() - 8)] = random() & 0xFF;
        if (random() % 3 == 0) list.resize(random() % list.size() + 1);
        t = withLinks(t, list);
        const std::vector<unsigned char> before = bytes(t);
        EXPECT_FALSE(rptbDbInterfaceCmd(nullptr, t)) << round;
        EXPECT_EQ(bytes(t), before) << round;
        gmFree(t);
    }
    EXPECT_EQ(boxes.count(), 200u);
}
