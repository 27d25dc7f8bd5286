// Page records byte for byte: building them from boxes, loading them back
// into boxes, which stored kind each data type takes, and what damaged or
// refused input leaves behind.
#include <gtest/gtest.h>
#include <cstring>
#include "fillin/ibvalue.h"
#include "fillin/prec.h"
#include "fillin/valobj.h"
#include "richtext/txtext.h"
#include "tests/fillin/fistest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;

namespace {
// Freeing the list also frees the values in its boxes. The tests rely on this: they never free a
// value handed to a box and still expect no leak.
void freeBoxes(GmHandle array, int16_t count) { ibFreeList(array, count); }

// The plain text is a new block, so it is copied into the string and freed. The lock sits in an
// inner scope because it must be released before the block is freed. An object without plain text
// gives an empty string.
std::string plainOf(GmHandle textObj)
{
    GmHandle plain = txGetPlainText(textObj);
    std::string s;
    if (plain) {
        GmLock<char> t(plain);
        s = t.get();
    }
    gmFree(plain);
    return s;
}
}  // namespace

TEST(PageRecord, ThreeBoxesGiveThirtyBytes)
{
    LeakCheck leaks;
    GmHandle b = boxes({{3, "Name", textValue("abc")}, {3, "Empty", nullptr}, {4, "Count", shortValue(7)}});
    // The size is 6 for the record head, 10 for "abc" (head of 6, three letters, NUL), 6 for the
    // empty box and 8 for the short integer, 30 in all.
    EXPECT_EQ(30, precSizeOf(b, 3));
    GmHandle rec = precBuild(b, 3);
    ASSERT_TRUE(rec);
    // The record starts with its own length, 1E or 30, and the kind 2D01, which is 0x012D or 301.
    // An empty box still writes a head of length 6 and kind 0: blocks carry no box number, so
    // leaving it out would shift the later values to the wrong boxes.
    EXPECT_EQ("1E0000002D01"
              "0A0000002C0161626300"
              "060000000000"
              "080000005B000700",
              hexOf(blockBytes(rec)));
    gmFree(rec);
    freeBoxes(b, 3);
    EXPECT_EQ(0, leaks.delta());
}

TEST(PageRecord, PageWithoutBoxesIsSixBytes)
{
    LeakCheck leaks;
    // The record head alone takes six bytes, and a null box array is accepted when the count is 0.
    EXPECT_EQ(6, precSizeOf(nullptr, 0));
    GmHandle rec = precBuild(nullptr, 0);
    ASSERT_TRUE(rec);
    EXPECT_EQ("060000002D01", hexOf(blockBytes(rec)));
    gmFree(rec);
    // A table without an entry for a page counts that page as empty.
    EXPECT_EQ(12, precSizeAll(nullptr, 2));
    unsigned char buf[8] = {};
    // Writing into a buffer gives the number of bytes used. The buffer has eight, and only the six
    // of the head count.
    EXPECT_EQ(6, precWrite(buf, sizeof buf, nullptr, 1));
    EXPECT_EQ("060000002D01", hexOf(Bytes(buf, buf + 6)));
    EXPECT_EQ(0, precWrite(buf, 5, nullptr, 1));   // no room
    EXPECT_EQ(0, leaks.delta());
}

TEST(PageRecord, StoredKindsEachDataTypeTakes)
{
    // Each row pairs the data type of a box with the kind of a stored block. Text, kind 300, goes
    // to types 3, 9 and 23 but not to rich text, type 14. The number types are strict: type 4
    // takes 91 and not 92, type 5 takes 92 and not 91. A state box, type 101, takes both 95 and
    // 91.
    const struct {
        int16_t type, kind;
        bool fits;
    } cases[] = {
        {3, 300, true},   {3, 91, false},   {9, 300, true},    {23, 300, true},   {4, 91, true},
        {4, 92, false},   {110, 91, true},  {5, 92, true},     {5, 91, false},    {6, 93, true},
        {6, 94, false},   {7, 94, true},    {7, 93, false},    {101, 95, true},   {101, 91, true},
        {101, 92, false}, {111, 553, true}, {111, 554, true},  {112, 553, true},  {112, 554, true},
        {112, 94, false}, {10, 7, true},    {10, 9, true},     {10, 2, false},    {10, 40, false},
        {11, 60, true},   {11, 61, false},  {14, 40, true},    {14, 90, true},    {14, 300, false},
        {30, 557, true},  {200, 140, true}, {200, 300, false}, {0, 300, false},   {99, 91, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fits, valFitsType(c.type, c.kind)) << c.type << " " << c.kind;
}

TEST(PageRecord, LoadingPutsFittingValuesIntoTheBoxes)
{
    LeakCheck leaks;
    MsgRecorder rec;
    // Short box given a long (92): left empty. State box given kind 95:
    // taken. Text box given a text: taken. The fourth box has no block and
    // keeps its value.
    const Bytes stored = fromHex("2E0000002D01"
                                 "0A0000005C0007000000"
                                 "080000005F000100"
                                 "0A0000002C0178797A00"
                                 );
    GmHandle b = boxes({{4, "Count", shortValue(5)}, {101, "Flag", nullptr}, {3, "Name", textValue("old")},
                        {3, "After", textValue("kept")}});
    Bytes record = stored;
    // The length in the head must match the bytes really there. The blocks add up to 6 + 10 + 8 +
    // 10 = 34, which replaces the 2E (46) written in the text above.
    put32(record, 0, static_cast<int32_t>(record.size()));
    EXPECT_EQ(static_cast<int32_t>(record.size()), precLoad(b, 4, record.data(), static_cast<int32_t>(record.size())));
    // A misfit is neither converted nor ignored: the old 5 is gone and the box is empty. Only a
    // box without a block keeps its value.
    EXPECT_EQ(nullptr, valueOf(b, 0));
    // The state value keeps the kind 0x5F (95) it was stored with and is not rewritten as a short
    // integer.
    EXPECT_EQ("080000005F000100", hexOf(blockBytes(valueOf(b, 1))));
    EXPECT_EQ("xyz", textOf(valueOf(b, 2)));
    EXPECT_EQ("kept", textOf(valueOf(b, 3)));
    // A count of 0 loads nothing and still answers the record's length.
    EXPECT_EQ(static_cast<int32_t>(record.size()), precLoad(nullptr, 0, record.data(), static_cast<int32_t>(record.size())));
    // Dropping a value that does not fit is silent; the user gets no message.
    EXPECT_EQ(0u, rec.count());
    freeBoxes(b, 4);
    EXPECT_EQ(0, leaks.delta());
}

TEST(PageRecord, TextObjectComesBackAsSaved)
{
    LeakCheck leaks;
    MsgRecorder rec;
    GmHandle text = textValue("Hello world");
    const PageRect r = {720, 720, 5040, 1440};
    GmHandle obj = valToTextObject(text, &r, nullptr, nullptr);
    // The text object has its own copy of the characters, so the source can go at once.
    gmFree(text);
    ASSERT_TRUE(obj);
    GmHandle b = boxes({{14, "Rich", obj}});
    {
        // A value sits fitted in its box, as storing it leaves it.
        GmLock<InputBoxRec> x(b);
        // Fitting may give back another handle, so the result has to replace the one in the box.
        // Without this step the bytes saved first could differ from those saved after loading.
        x.get()[0].value = ibFitValue(&x.get()[0]);
    }
    GmHandle saved = precBuild(b, 1);
    ASSERT_TRUE(saved);
    const Bytes bytes = blockBytes(saved);
    GmHandle back = boxes({{14, "Rich", nullptr}});
    // Loading must use up the whole record, which shows that the length of the packed object was
    // read correctly.
    EXPECT_EQ(static_cast<int32_t>(bytes.size()), precLoad(back, 1, bytes.data(), static_cast<int32_t>(bytes.size())));
    ASSERT_TRUE(valueOf(back, 0));
    EXPECT_EQ(kObtText, obGetType(valueOf(back, 0)));
    EXPECT_EQ("Hello world", plainOf(valueOf(back, 0)));
    // Saving what was loaded must give the same bytes again. This covers everything the record
    // stores of the object, not just the text checked above.
    GmHandle again = precBuild(back, 1);
    EXPECT_EQ(hexOf(bytes), hexOf(blockBytes(again)));
    // A rich-text box given a plain text makes it its text object.
    const Bytes plain = fromHex("100000002D010A0000002C0161626300");
    // The record has 16 bytes: 6 of head and a text block of 10. The rich-text box already holds
    // an object; the load replaces it, and the leak check shows that the old one is freed.
    EXPECT_EQ(16, precLoad(back, 1, plain.data(), 16));
    EXPECT_EQ(kObtText, obGetType(valueOf(back, 0)));
    EXPECT_EQ("abc", plainOf(valueOf(back, 0)));
    gmFree(saved);
    gmFree(again);
    freeBoxes(b, 1);
    freeBoxes(back, 1);
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(0, leaks.delta());
}

TEST(PageRecord, UnsoundBlocksEndTheRecord)
{
    LeakCheck leaks;
    MsgRecorder rec;
    // Two kinds of damage are told apart. A wrong length, 255 where 10 bytes are left or 5 where a
    // head needs 6, makes it impossible to find the next block, so loading stops and the remaining
    // boxes keep their values. Bad content in a block of sound length, such as text without its
    // NUL, only empties its own box, and the next box is still loaded.
    const struct {
        const char* what;
        const char* hex;   // the value blocks after the record head
        const char* first;
        const char* second;
    } cases[] = {
        {"second block longer than what is left", "0A0000002C0161626300" "FF0000002C0178797A00", "abc", "old2"},
        {"block shorter than its head", "050000002C01", "old1", "old2"},
        {"text without its NUL", "0A0000002C0161626364" "0A0000002C0178797A00", "<none>", "xyz"},
        {"the empty block empties its box", "060000000000" "0A0000002C0178797A00", "<none>", "xyz"},
    };
    for (const auto& c : cases) {
        Bytes record = fromHex(std::string("000000002D01") + c.hex);
        // The head is given the true total, so that only the value blocks are at fault.
        put32(record, 0, static_cast<int32_t>(record.size()));
        GmHandle b = boxes({{3, "A", textValue("old1")}, {3, "B", textValue("old2")}});
        precLoad(b, 2, record.data(), static_cast<int32_t>(record.size()));
        EXPECT_EQ(c.first, textOf(valueOf(b, 0))) << c.what;
        EXPECT_EQ(c.second, textOf(valueOf(b, 1))) << c.what;
        freeBoxes(b, 2);
    }
    // A head that is no page record loads nothing and answers 0.
    const Bytes other = fromHex("06000000360106000000");
    GmHandle b = boxes({{3, "A", textValue("old1")}});
    // The kind here is 0x0136, not 0x012D, so the head is refused before a block is read.
    EXPECT_EQ(0, precLoad(b, 1, other.data(), 10));
    // Five bytes cannot hold the head of six, whatever they contain.
    EXPECT_EQ(0, precLoad(b, 1, other.data(), 5));
    EXPECT_EQ("old1", textOf(valueOf(b, 0)));
    freeBoxes(b, 1);
    EXPECT_EQ(0, leaks.delta());
}

TEST(PageRecord, RefusedConversionOrNoMemoryGivesNoRecord)
{
    LeakCheck leaks;
    {
        MsgRecorder rec;
        // A value of a type without a file layout.
        GmHandle odd = gmNewCounted(kObHeaderSize);
        {
            GmLock<ObjRec> r(odd);
            r->type = 9999;
        }
        GmHandle b = boxes({{10, "Obj", odd}});
        // One value that cannot be converted gives up the whole record; no record with a gap is
        // returned. The user gets a single message.
        EXPECT_EQ(nullptr, precBuild(b, 1));
        ASSERT_EQ(1u, rec.count());
        EXPECT_EQ("Failed to update page record", rec.last().text);
        freeBoxes(b, 1);
    }
    {
        MsgRecorder rec;
        GmHandle b = boxes({{3, "Name", textValue("abc")}});
        // The failure is armed after the boxes are made, so that it hits the building of the
        // record and not the setup of the test.
        gmFailAfter(1);
        EXPECT_EQ(nullptr, precBuild(b, 1));
        // It is armed again for the second call, because the first failure has used it up.
        gmFailAfter(1);
        EXPECT_EQ(nullptr, valNewText("abc", 4));
        gmFailAfter(0);
        // The two failed calls leave two messages in all.
        EXPECT_EQ(2u, rec.count());
        freeBoxes(b, 1);
    }
    EXPECT_EQ(0, leaks.delta());
}

// Page records of every kind of value, damaged at places drawn from a fixed
// sequence and placed right before an inaccessible page: a load gives each
// box a value its data type takes, or leaves it as it was or empty.
TEST(PageRecordFuzz, DamagedRecordsGiveValuesOrNothing)
{
    MsgRecorder rec;
    LeakCheck leaks;
    const PageRect r = {0, 0, 2880, 720};
    GmHandle text = textValue("Notes here");
    GmHandle rich = valToTextObject(text, &r, nullptr, nullptr);
    gmFree(text);
    // The source covers text, short integer, state, rich text, an empty box and a date text, so
    // damage can land in blocks of very different shape and length.
    GmHandle src = boxes({{3, "T", textValue("abc")}, {4, "S", shortValue(7)}, {101, "F", shortValue(1)},
                          {14, "R", rich}, {3, "E", nullptr}, {9, "D", textValue("2024-01-31")}});
    GmHandle built = precBuild(src, 6);
    ASSERT_TRUE(built);
    const Bytes clean = blockBytes(built);
    gmFree(built);
    freeBoxes(src, 6);
    // The values aim at the places where a check could be off: 5, 6 and 7 lie around the head
    // size, 0x12C and 0x12D are the kinds of text and of the page record, 40, 91 and 95 are kinds
    // of other values, and -1 and 0x7FFFFFFF are extreme lengths.
    const int32_t kValues[] = {0, 1, 5, 6, 7, 8, 0x7F, 0x12C, 0x12D, 40, 91, 95, -1, 0x7FFFFFFF};
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    Rng rng(0x5EED0060u);
    GuardedBytes guard;
    for (int round = 0; round < 600; ++round) {
        // Each round starts from the undamaged record; damage does not add up from round to round.
        Bytes b = clean;
        const int hits = 1 + static_cast<int>(rng.below(3));
        // A hit may cut the record down to nothing, and then there is no place left to draw for
        // the next one.
        for (int h = 0; h < hits && !b.empty(); ++h) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            const int32_t value = kValues[rng.below(sizeof kValues / sizeof kValues[0])];
            const uint32_t kind = rng.below(5);
            // When the chosen damage is not applied, the record is cut instead, to a length from 0
            // up to its present size.
            if (!damagePlain(b, at, value, kind, rng)) b.resize(rng.below(static_cast<uint32_t>(b.size()) + 1));
        }
        // The bytes end right where the inaccessible page begins, so reading even one byte too far
        // stops the test at once.
        const unsigned char* placed = guard.place(b);
        // The boxes have the data types of the source in the same order but start empty, so a
        // value found later must come from the record.
        GmHandle into = boxes({{3, "T", nullptr}, {4, "S", nullptr}, {101, "F", nullptr}, {14, "R", nullptr},
                               {3, "E", nullptr}, {9, "D", nullptr}});
        const int32_t len = precLoad(into, 6, placed, static_cast<int32_t>(b.size()));
        // The length answered may come from a damaged head, yet it must never exceed the bytes
        // that were passed in.
        EXPECT_LE(len, static_cast<int32_t>(b.size()));
        {
            GmLock<InputBoxRec> x(into);
            for (int i = 0; i < 6; ++i) {
                GmHandle v = x.get()[i].value;
                // An empty box is a proper outcome for a damaged block.
                if (!v) continue;
                const int16_t kind = valKind(v);
                EXPECT_TRUE(valFitsType(x.get()[i].dataType, kind)) << "round " << round << " box " << i << " kind "
                                                                    << kind << " " << hexOf(b);
                // Six bytes, the head alone, is the least a block can have.
                EXPECT_GE(valLength(v), 6) << round;
            }
        }
        // What was loaded builds a sound record again.
        GmHandle again = precBuild(into, 6);
        // Building may refuse a value that was loaded, so null is accepted here. A record that is
        // built must have exactly the size worked out beforehand.
        if (again) {
            EXPECT_EQ(precSizeOf(into, 6), valLength(again)) << round;
        }
        gmFree(again);
        freeBoxes(into, 6);
    }
    // Values refused in the middle of a load must be freed as well, or 600 rounds would show it.
    EXPECT_EQ(0, leaks.delta());
}
