/*
 * Checks that a counted record stores its own size: a block made with the bare header size must
 * report 86 bytes through the raw field and through the accessor, and freeing it must bring the
 * block count back to where it was.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "model/obj.h"
#include "model/objtree.h"
#include "tests/support/msgrecorder.h"

namespace {
// A record of the type with a given size of zero-filled type data.
GmHandle newObj(int16_t type, int32_t dataBytes = 0)
{
    GmHandle h = gmNewCounted(kObHeaderSize + dataBytes);
    GmLock<ObjRec> r(h);
    r->type = type;
    r->xScale = kObScaleOne;
    r->yScale = kObScaleOne;
    return h;
}

ObjRec header(GmHandle h)
{
    GmLock<ObjRec> r(h);
    // The header is copied while the lock is held, so the caller may read it after the unlock.
    return *r.get();
}

std::string nameOf(GmHandle h)
{
    char buf[32];
    obGetName(h, buf);
    return buf;
}
}  // namespace

TEST(ObjRec, NewCountedRecordHoldsItsSize)
{
    LeakCheck leaks;
    GmHandle h = gmNewCounted(kObHeaderSize);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(header(h).length, 86);
    EXPECT_TRUE(obIsWellFormed(h));
    EXPECT_EQ(obGetHdrLen(h), 86);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}
