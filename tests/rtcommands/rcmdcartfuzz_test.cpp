// Damaged cart files: a cart file whose bytes were damaged at seeded places
// is either taken (it still reads and fits the form) or refused with a box;
// committing from it merges what reads and never faults; the cart window
// lists what reads.
#include <gtest/gtest.h>
#include <string>
#include "rtcommands/rcmdcart.h"
#include "rtdatabase/dbmerge.h"
#include "rtdatabase/dvcart.h"
#include "tests/rtcommands/rcmdcart_util.h"
#include "tests/support/damage.h"

using namespace carttest;

TEST_F(CartForm, SeededDamagedCartFilesAreTakenOrRefused)
{
    line("sc_get");
    line("sc_saveitem one");
    line("sc_saveitem two");
    const std::string sound = cartFile();
    const Bytes good = fileBytes(sound);
    ASSERT_GT(good.size(), 200u);
    const std::string damaged = dir + "~damaged.tmp";
    const std::string target = dir + "target.xdb";
    GmHandle id = rcdFormIdOf(view);
    Rng rng(4711);
    int taken = 0, refused = 0;
    for (int round = 0; round < 150; ++round) {
        Bytes b = good;
        const int hits = 1 + static_cast<int>(rng.below(3));
        for (int h = 0; h < hits; ++h) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            const int32_t values[] = {0, -1, 0x7FFFFFFF, static_cast<int32_t>(b.size()), 6};
            damagePlain(b, at, values[rng.below(5)], rng.below(4), rng);
        }
        if (rng.below(5) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        putFile(damaged, b);
        boxes.clear();
        GmHandle cart = cartOpenFile(view, damaged.c_str(), id);
        if (!cart) {
            ++refused;
            EXPECT_GE(boxes.count(), 1u) << round;
            continue;
        }
        ++taken;
        DeleteFileA(target.c_str());
        ASSERT_EQ(1, rcdCreateFormDb(view, target.c_str()));
        GmHandle into = rcdNewDbDesc(view, gmDup(id), target.c_str(), dbCompareLayout);
        const int merged = dbMergeInto(view, into, cartLib(cart), nullptr, nullptr);
        EXPECT_TRUE(merged >= kDbMergeWriteFailed && merged <= kDbMergeNothing) << round;
        olbFreeLib(into);
        // The cart window on every tenth taken file (the DataView's own
        // damaged-file tests cover its reading at length).
        if (taken % 10 == 1) {
            RECT r = {0, 0, 200, 100};
            HWND w = dvCreateCartWindow(view, "Shopping Cart", &r, 9211);
            dvOpenDbFile(w, damaged.c_str());
            char names[512];
            EXPECT_GE(dvListedNames(w, names, sizeof names), 0);
            DestroyWindow(w);
        }
        cartFree(cart);
    }
    gmFree(id);
    DeleteFileA(damaged.c_str());
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0);
}
