// Rating values of input boxes: the object built to show one.
#include <gtest/gtest.h>
#include "fillin/ibdrawval.h"
#include "fillin/ibrec.h"
#include "fillin/valnum.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "tests/support/msgrecorder.h"

// Feeds hand-made box records to ibRatingObject and checks the type, size and stored value of the
// object it returns. The stored value is held to 0 through 32767, so -2 becomes 0 and 100000
// becomes 32767.
TEST(IbRating, TheObjectOfAValueIsAFivePlaceRating)
{
    LeakCheck leaks;
    struct Case {
        int32_t value;
        int16_t stored;
    } cases[] = {{3, 3}, {0, 0}, {-2, 0}, {100000, 32767}};
    for (const Case& c : cases) {
        InputBoxRec box{};
        box.rect[0] = 100;
        box.rect[1] = 200;
        box.rect[2] = 1550;
        box.rect[3] = 600;
        box.dataType = 110;
        box.value = valNewLong(nullptr, c.value);
        GmHandle h = ibRatingObject(&box);
        ASSERT_NE(h, nullptr) << c.value;
        {
            GmLock<ObjRec> r(h);
            EXPECT_EQ(r->type, 65);
            EXPECT_EQ(r->length, 120);
            // The size comes from the box's rectangle: 1550 - 100 is 1450 wide and 600 - 200 is
            // 400 high.
            EXPECT_EQ(r->width, 1450);
            EXPECT_EQ(r->height, 400);
            EXPECT_EQ(obDataI16(r.get(), 4), 0) << c.value;   // five places
            EXPECT_EQ(obDataI16(r.get(), 12), c.stored) << c.value;
        }
        gmFree(h);
        // The box keeps its value, so it is freed apart from the object.
        gmFree(box.value);
    }
    EXPECT_EQ(leaks.delta(), 0);
}
