// Packed object trees: the layout packing writes, the shape unpacking builds
// back, the tagged form, and packed blocks that another process may have
// damaged (every length checked, one box, nothing left behind).
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/obpack.h"
#include "model/qzfobj.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
class ObPack : public WarmTest {};

// Copies the whole allocation, which may be larger than the data in it, so callers that compare
// bytes first cut the result to the length the data states. A block that cannot be locked gives an
// empty result.
Bytes bytesOf(GmHandle block)
{
    GmLock<uint8_t> p(block);
    if (!p) return {};
    return Bytes(p.get(), p.get() + gmSize(block));
}

// A record as the page-file writer lays it out.
Bytes fileRecordOf(GmHandle h)
{
    obGetRecSize(h, 0);
    GmHandle f = qzfObjToFile(h);
    Bytes b = bytesOf(f);
    gmFree(f);
    // The first four bytes of a record hold its length. Cutting to it drops spare bytes at the end
    // of the allocation, so two records can be compared byte for byte.
    if (b.size() >= 4) b.resize(static_cast<size_t>(get32(b, 0)));
    return b;
}

Bytes extraOf(GmHandle h)
{
    GmHandle x = obGetExtra(h);
    Bytes b = bytesOf(x);
    b.resize(static_cast<size_t>(gmPrefixSize(x)));
    return b;
}

void append(Bytes& to, const Bytes& b) { to.insert(to.end(), b.begin(), b.end()); }

// A group of three rectangles with an extra-data block and an attached
// object, standing in a page list between two others.
struct Tree {
    GmHandle before = newRect("Before", 100);
    GmHandle after = newRect("After", 200);
    GmHandle m1 = newRect("One", 1000, 0x0000FF);
    GmHandle m2 = newRect("Two", 1100, 0x00FF00);
    GmHandle m3 = newRect("Three", 1200, 0xFF0000);
    GmHandle att = newRect("Attached", 1300);
    // The null ends the list of members. The attached rectangle is not among them; it is hung on
    // the group separately below.
    GmHandle group = obMakeGroup(kObtGroup, m1, m2, m3, nullptr);
    Tree()
    {
        obSetExtra(group, prefixOf("the group's extra data"));
        obSetAttached(group, att);
        char name[] = "Total";
        // The call answers the handle to use from here on, so the page list is linked only
        // afterwards, with that handle.
        group = obSetName(group, name);
        linkList({before, group, after});
    }
    ~Tree()
    {
        // Once this neighbour is freed, the group's link back to it names a record that is gone.
        // Both links are therefore cleared before the group itself is freed.
        obFreeTree(before);
        obSetPrev(group, nullptr);
        obSetNext(group, nullptr);
        obFreeTree(group);
        obFreeTree(after);
    }
};

// The packed block of a single rectangle.
Bytes packedRect()
{
    GmHandle r = newRect("Single", 500);
    GmHandle block = obPackTree(r);
    Bytes b = bytesOf(block);
    gmFree(block);
    obFreeTree(r);
    // The block may hold a few bytes more than its total.
    if (b.size() >= 4) b.resize(static_cast<size_t>(get32(b, 0)));
    return b;
}

struct Unpacked {
    bool made = false;
    std::vector<std::string> texts, captions;
};

// Runs one unpacking and reports whether a tree came out and which messages were shown. The tree
// is freed before the block count is compared, so the same check holds for a refused block, where
// root is null, and for one that reads.
Unpacked unpack(const Bytes& b)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    Unpacked u;
    GmHandle root = obUnpackTreeBytes(b.data(), static_cast<uint32_t>(b.size()));
    u.made = root != nullptr;
    obFreeTree(root);
    for (const RecordedBox& r : boxes.boxes()) {
        u.texts.push_back(r.text);
        u.captions.push_back(r.caption);
    }
    EXPECT_EQ(leaks.delta(), 0);
    return u;
}
}  // namespace

// The expected bytes are put together by hand from the single records, so a change in order, in a
// flag or in the total shows as a difference.
TEST_F(ObPack, AGroupPacksAsItsRecordsInFileOrder)
{
    Tree t;
    GmHandle block = obPackTree(t.group);
    ASSERT_NE(block, nullptr);
    const Bytes packed = bytesOf(block);
    gmFree(block);

    // {total}{record, extra, children in order, attached}; the root's page
    // list is neither followed nor marked.
    Bytes root = fileRecordOf(t.group);
    // The group stands between two neighbours, so its file record marks both links at 60 and 62. A
    // packed root must carry neither mark, hence the zeros before comparing.
    put16(root, 60, 0);
    put16(root, 62, 0);
    Bytes want(4, 0);
    for (const Bytes& part : {root, extraOf(t.group), fileRecordOf(t.m1), fileRecordOf(t.m2), fileRecordOf(t.m3),
                              fileRecordOf(t.att)})
        append(want, part);
    // The total counts its own four bytes, as it is taken after the parts were added behind them.
    put32(want, 0, static_cast<int32_t>(want.size()));
    ASSERT_GE(packed.size(), want.size());
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + static_cast<long>(want.size())), want);
    EXPECT_EQ(get32(packed, 0), static_cast<int32_t>(want.size()));
    // Offsets are those within the record plus 4 for the leading total: the flag at 58 is found at
    // byte 62 of the block.
    EXPECT_EQ(get16(packed, 4 + 58), 1);   // the root says extra data follows
    EXPECT_EQ(get16(packed, 4 + 60), 0);
    EXPECT_EQ(get16(packed, 4 + 62), 0);
    EXPECT_EQ(get16(packed, 4 + 68), 0);   // no sibling
}

TEST_F(ObPack, UnpackingBuildsTheSameShapeInNewRecords)
{
    Tree t;
    GmHandle block = obPackTree(t.group);
    ASSERT_NE(block, nullptr);
    MsgRecorder boxes;
    GmHandle root = obUnpackTree(block);
    // Freed before the tree is looked at, so the checks below also show that the new records hold
    // their own data and do not lean on the block.
    gmFree(block);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, t.group);
    EXPECT_EQ(obGetType(root), kObtGroup);
    EXPECT_EQ(nameOf(root), "Total");
    EXPECT_EQ(obGetParent(root), nullptr);
    EXPECT_EQ(obGetPrev(root), nullptr);
    EXPECT_EQ(obGetNext(root), nullptr);
    EXPECT_EQ(extraOf(root), extraOf(t.group));
    const char* names[] = {"One", "Two", "Three"};
    const int32_t fills[] = {0x0000FF, 0x00FF00, 0xFF0000};
    GmHandle m = obGetFirstChild(root);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(m, nullptr) << i;
        EXPECT_EQ(nameOf(m), names[i]);
        EXPECT_EQ(header(m).fillColor, fills[i]);
        EXPECT_EQ(obGetParent(m), root) << i;
        // Comparing the whole file record also covers the fields and link marks that the checks
        // above do not name.
        EXPECT_EQ(fileRecordOf(m), fileRecordOf(i == 0 ? t.m1 : i == 1 ? t.m2 : t.m3)) << i;
        m = obGetNextSibling(m);
    }
    EXPECT_EQ(m, nullptr);
    GmHandle att = obGetAttached(root);
    ASSERT_NE(att, nullptr);
    EXPECT_EQ(nameOf(att), "Attached");
    // An attached object hangs on its owner without being a child of it, so it has no parent.
    EXPECT_EQ(obGetParent(att), nullptr);
    EXPECT_EQ(boxes.count(), 0u);
    obFreeTree(root);
}

TEST_F(ObPack, TheTaggedFormCarriesKind88)
{
    Tree t;
    GmHandle tree = obPackTree(t.group), tagged = obPackTagged(t.group);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tagged, nullptr);
    const Bytes a = bytesOf(tree), b = bytesOf(tagged);
    // The plain form has 4 bytes in front of the records, the tagged one 6: a length and a 16-bit
    // kind. With a plain total of 504, n is 500 and the tagged length must be 506.
    const int32_t n = get32(a, 0) - 4;   // the packed root
    EXPECT_EQ(get32(b, 0), 6 + n);
    EXPECT_EQ(get16(b, 4), 88);
    EXPECT_EQ(Bytes(b.begin() + 6, b.begin() + 6 + n), Bytes(a.begin() + 4, a.begin() + 4 + n));

    MsgRecorder boxes;
    GmHandle root = obUnpackTagged(tagged);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(nameOf(root), "Total");
    EXPECT_EQ(obCountChildren(root), 3);
    obFreeTree(root);
    // Another kind is no object list: nothing, and nothing said.
    {
        GmLock<uint8_t> p(tagged);
        // Changes the low byte of the kind, which comes first in memory; the high byte is 0 for
        // both 87 and 88.
        p.get()[4] = 87;
    }
    EXPECT_EQ(obUnpackTagged(tagged), nullptr);
    EXPECT_EQ(boxes.count(), 0u);
    // Drawn and freed again.
    {
        GmLock<uint8_t> p(tagged);
        p.get()[4] = 88;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    LeakCheck leaks;
    EXPECT_TRUE(obDrawTagged(dc, tagged));
    EXPECT_EQ(leaks.delta(), 0);
    DeleteDC(dc);
    gmFree(tree);
    gmFree(tagged);
    EXPECT_EQ(obPackTree(nullptr), nullptr);
    EXPECT_EQ(obUnpackTagged(nullptr), nullptr);
}

// A packer or reader that called itself once per sibling would nest 3000 calls here. The count
// afterwards shows that no member was lost on the way.
TEST_F(ObPack, ALongSiblingChainPacksAndUnpacksWithoutRecursion)
{
    std::vector<GmHandle> members;
    for (int i = 0; i < 3000; ++i) members.push_back(newRect("M", 10 + i));
    GmHandle group = newObj(kObtGroup, 0);
    for (GmHandle m : members) obAppendChild(group, m);
    GmHandle block = obPackTree(group);
    ASSERT_NE(block, nullptr);
    GmHandle root = obUnpackTree(block);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(obCountChildren(root), 3000);
    gmFree(block);
    obFreeTree(root);
    obFreeTree(group);
}

TEST_F(ObPack, DamagedBlocksSayInputFileDataErrorOnceAndLeaveNothing)
{
    const Bytes good = packedRect();
    ASSERT_GT(good.size(), 80u);
    const int32_t rec = get32(good, 4);
    // A group with its first-child flag set over and over: nesting deeper
    // than any tree may.
    Bytes deep(4, 0);
    {
        GmHandle g = newObj(kObtGroup, 0);
        Bytes groupRec = fileRecordOf(g);
        obFreeTree(g);
        // Each copy claims that its first child follows, so every record becomes the child of the
        // one before: 70 groups with the rectangle innermost make 71 levels. The total is set
        // correctly afterwards, leaving depth as the only reason to refuse.
        put16(groupRec, 66, 1);
        for (int i = 0; i < 70; ++i) append(deep, groupRec);
        append(deep, Bytes(good.begin() + 4, good.end()));
        put32(deep, 0, static_cast<int32_t>(deep.size()));
    }
    Bytes withExtra = good;   // the rectangle says an extra block follows
    // The flag is set but nothing is appended, so this block as it stands is the case of a missing
    // extra block.
    put16(withExtra, 4 + 58, 1);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Overwrites one 32-bit value in a copy of the good block: offset 0 is the total, offset 4 the
    // length of the first record.
    auto changed = [&](size_t at, int32_t v) {
        Bytes b = good;
        put32(b, at, v);
        return b;
    };
    // Appends eight bytes whose first four state the length v, and corrects the total so that v
    // alone decides. The length counts its own field: 8 fits exactly, 9 reaches one byte past the
    // end, and 3 is less than the field itself.
    auto extraLen = [&](int32_t v) {
        Bytes b = withExtra;
        Bytes x(8, 0);
        put32(x, 0, v);
        append(b, x);
        put32(b, 0, static_cast<int32_t>(b.size()));
        return b;
    };
    Bytes trailing = good;
    append(trailing, Bytes(12, 0x41));
    // The total is raised by the same 12 bytes, so it agrees with the block and only the leftover
    // after the root is wrong.
    put32(trailing, 0, static_cast<int32_t>(trailing.size()));
    Bytes unsupported = good;
    // Byte 8 lies behind the total and the record's length, four bytes each; the record's type
    // stands there.
    put16(unsupported, 8, 0x7FFF);
    const Case cases[] = {
        {"first record length 3", changed(4, 3)},
        {"record length negative", changed(4, -1)},
        {"record beyond the block", changed(4, rec + 1)},
        {"total beyond the bytes held", changed(0, static_cast<int32_t>(good.size()) + 1)},
        {"total too small for a record", changed(0, 8)},
        {"extra block missing", withExtra},
        {"extra length 0", extraLen(0)},
        {"extra length 3", extraLen(3)},
        {"extra length beyond the block", extraLen(9)},
        {"bytes after the root", trailing},
        {"unknown record type", unsupported},
        {"nested 70 deep", deep},
        {"no bytes", Bytes()},
        {"three bytes", Bytes(3, 0)},
    };
    for (const Case& c : cases) {
        const Unpacked u = unpack(c.bytes);
        EXPECT_FALSE(u.made) << c.what;
        // Asserted rather than expected, because the lines below read the first entry and there
        // must be one.
        ASSERT_EQ(u.texts.size(), 1u) << c.what;
        EXPECT_EQ(u.texts[0], "Input file data error") << c.what;
        EXPECT_EQ(u.captions[0], "Press OK button to continue") << c.what;
    }
    // The undamaged one and a good extra block read.
    EXPECT_TRUE(unpack(good).made);
    const Unpacked x = unpack(extraLen(8));
    EXPECT_TRUE(x.made);
    EXPECT_TRUE(x.texts.empty());
}

// Moves a forced allocation failure one step further in each round, through packing and then
// through unpacking. The comparison block is made beforehand, while allocation still works.
TEST_F(ObPack, FailedAllocationsAnswerNoneAndLeakNothing)
{
    Tree t;
    GmHandle whole = obPackTree(t.group);
    ASSERT_NE(whole, nullptr);
    int packed = 0, unpacked = 0;
    for (int n = 1; n < 60; ++n) {
        MsgRecorder boxes;
        LeakCheck leaks;
        gmFailAfter(n);
        GmHandle block = obPackTree(t.group);
        // Switched off directly after the call, so the failure strikes only inside the function
        // under test.
        gmFailAfter(0);
        if (block) {
            ++packed;
            // A block that does come back must be complete: a failed allocation may give none, but
            // not a shortened one.
            EXPECT_EQ(bytesOf(block), bytesOf(whole)) << n;
        }
        gmFailAfter(n);
        GmHandle root = obUnpackTree(whole);
        gmFailAfter(0);
        if (n == 1) {
            EXPECT_EQ(block, nullptr);
            EXPECT_EQ(root, nullptr);
        }
        // Unpacking has to report its failure with the message, whereas a failed packing is only
        // required to answer null. The count is tested first because last() needs a recorded box.
        if (root) ++unpacked;
        else EXPECT_EQ(boxes.count() > 0 ? boxes.last().text : "", "Input file data error") << n;
        gmFree(block);
        obFreeTree(root);
        EXPECT_EQ(leaks.delta(), 0) << n;
    }
    // Once the failure lies beyond what they allocate, both succeed.
    EXPECT_GT(packed, 0);
    EXPECT_GT(unpacked, 0);
    gmFree(whole);
}
