// Damaged point-list records, as a page file may hold them, through node
// editing: counts, flags, fill kinds, name lengths and record lengths
// overwritten within the block. The node edit must start or refuse, write
// back or keep the points, never tell the record of bytes its block does
// not have, and leave no block behind.
#include "tests/editing/epnode_util.h"
#include "foundation/gm.h"
#include "model/objtree.h"
#include "tests/support/damage.h"

namespace {
struct DamagedNodes : NodeView {};

GmHandle damaged(Rng& rng)
{
    const int16_t kinds[] = {kObtLine, kObtPolyline, kObtPolygon, kObtPolyHV, kObtBezier, kObtClosedCurve};
    const int16_t kind = kinds[rng.below(6)];
    std::vector<PagePoint> pts = {{1440, 1440}, {2880, 1440}, {2880, 2880}, {1440, 2880}};
    if (kind == kObtLine) pts.resize(2);
    if (kind == kObtBezier || kind == kObtClosedCurve) pts = {{1440, 1440}, {1920, 1000}, {2400, 1000},
                                                              {2880, 1440}};
    GmHandle o = pointObj(kind, pts, 0, 0, static_cast<int32_t>(rng.below(3)) * 8);
    GmLock<ObjRec> r(o);
    const int damages = 1 + static_cast<int>(rng.below(3));
    for (int d = 0; d < damages; ++d) {
        switch (rng.below(5)) {
        case 0: obDataSetI16(r.get(), 0, static_cast<int16_t>(rng.next())); break;
        case 1: r->flags ^= (rng.below(2) ? 0x10000u : 0x20000u); break;
        case 2: r->fillKind = static_cast<uint8_t>(rng.below(5)); break;
        case 3: r->length = kObHeaderSize + static_cast<int32_t>(rng.below(static_cast<uint32_t>(r->length - kObHeaderSize + 1))); break;
        default: r->nameLen = static_cast<uint8_t>(rng.below(40)); break;
        }
    }
    if (r->length > static_cast<int32_t>(gmSize(o))) r->length = static_cast<int32_t>(gmSize(o));
    if (kObHeaderSize + r->nameLen > r->length) r->nameLen = 0;
    return o;
}
}  // namespace

TEST_F(DamagedNodes, EditsOfDamagedRecordsStayWithinTheirBlocks)
{
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        Rng rng(seed);
        LeakCheck leaks;
        boxes.clear();
        GmHandle o = damaged(rng);
        if (epBeginEdit(view, o)) {
            std::vector<PagePoint> moved;
            for (int i = 0; i < epNodeCount(); ++i) {
                PagePoint q;
                epGetNode(i, &q);
                moved.push_back(PagePoint{q.x + 90 * (i % 2), q.y});
            }
            if (rng.below(2) && moved.size() > 2) moved.pop_back();
            if (!moved.empty()) epSetNodes(moved.data(), static_cast<int16_t>(moved.size()));
            epCommit(view, o, false);
            epCommit(view, o, true);
        }
        {
            GmLock<ObjRec> r(o);
            ASSERT_NE(r.get(), nullptr) << seed;
            EXPECT_LE(r->length, static_cast<int32_t>(gmSize(o))) << "seed " << seed;
        }
        EXPECT_LE(boxes.realBoxes(), 1u) << "seed " << seed;
        epClearState();
        udClear(view);
        selClearCurrent(view);
        obFreeTree(o);
        EXPECT_EQ(leaks.delta(), 0) << "seed " << seed;
    }
}
