// Column links of a report table: the interface record that storing the
// links made, kept in the table's extension area, comes back from a page
// file byte for byte, and its tag-8 list unpacks to the links stored.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "formlogic/dbicollinks.h"
#include "formlogic/tagrec.h"
#include "model/objtypes.h"
#include "model/qzfobj.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtest_util.h"

namespace {
// The length comes from the record's own size field, not from the size of its memory block, so
// spare bytes at the block's end never enter a comparison.
std::string recordOf(GmHandle rec)
{
    GmLock<TagRec> r(rec);
    return std::string(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->size));
}
}  // namespace

TEST(ReportColumnLinks, StoredLinksSurviveAPageFile)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    const char* fields[] = {"NAME", "", "PRICE"};
    GmHandle array = nullptr;
    for (int16_t c = 0; c < 3; ++c) {
        ColLinkRec l = dbiDefaultColLink(c);
        // The middle column has an empty field name and typeExtra runs 0, 8, 16, so a dropped or
        // misplaced link shows in the final compare.
        strcpy(l.field, fields[c]);
        l.typeInfo = c ? 0x30004 : 0x10002;
        l.typeExtra = static_cast<int16_t>(8 * c);
        array = gmPutElem(array, c, &l, sizeof l);
    }
    ASSERT_NE(array, nullptr);
    GmHandle list = dbiArrayToColLinks(array, 3);
    GmHandle rec = dbiSetColLinks(nullptr, list);
    ASSERT_NE(rec, nullptr);
    const std::string stored = recordOf(rec);
    // 206 bytes in all, 138 of them the three links at 46 bytes each.
    EXPECT_EQ(stored.size(), 54u + 6 + 8 + 3 * 46);

    GmHandle table = tbMakeTable([] {
        TbSpec s;
        s.type = kObtReport;
        return s;
    }());
    ASSERT_NE(table, nullptr);
    // The returned handle replaces the old one for all later calls; the 206 bytes fit the int16_t
    // length.
    table = tbSetObjExt(table, stored.data(), static_cast<int16_t>(stored.size()), kTbExtDbLink);
    ASSERT_NE(table, nullptr);

    GmHandle file = qzfObjToFile(table);
    ASSERT_NE(file, nullptr);
    GmHandle back = obFromFileRecord(file);
    ASSERT_NE(back, nullptr);
    GmHandle again = tbGetDbLink(back);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(recordOf(again), stored);

    // The list is taken from the record read back, not from the one stored, so the compare below
    // covers the whole trip through the file.
    GmHandle links = tagRecGetDup(again, kColLinkTag);
    int32_t count = 0;
    GmHandle unpacked = dbiColLinksToArray(links, &count);
    ASSERT_EQ(count, 3);
    {
        GmLock<uint8_t> a(unpacked), b(array);
        EXPECT_EQ(memcmp(a.get(), b.get(), 3 * 46), 0);
    }
    // The test frees all nine handles, inputs as well as results; one left out would show in the
    // leak count.
    for (GmHandle h : {unpacked, links, again, back, file, table, rec, list, array}) gmFree(h);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}
