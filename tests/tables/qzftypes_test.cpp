// Every type code against the tables of the file layout: which types have a
// file size and by how much it differs, which ones the reader converts, and
// which ones the upgrade step keeps. Each table is written out here as fixed
// lists of codes, then every code from -40 to 1100 is tried.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "model/qzfobj.h"
#include "model/objtree.h"
#include "tests/support/msgrecorder.h"

namespace {
bool in(int t, std::initializer_list<std::pair<int, int>> ranges)
{
    for (auto r : ranges)
        if (t >= r.first && t <= r.second) return true;
    return false;
}

bool generic(int t)
{
    return in(t, {{-25, -24}, {-13, -11}, {1, 15}, {17, 19}, {24, 26}, {31, 36}, {55, 55}, {59, 61},
                  {65, 65}, {77, 82}, {84, 85}, {133, 138}, {142, 142}, {146, 146}, {199, 199},
                  {210, 210}, {293, 293}, {402, 402}, {491, 492}, {500, 500}, {1006, 1006}});
}

bool copiedWhole(int t)
{
    return in(t, {{83, 83}, {88, 88}, {91, 95}, {140, 141}, {300, 300}, {553, 554}, {557, 557},
                  {600, 600}});
}

// File size minus memory size, by the size table; false for no file layout.
bool sizeDelta(int t, int32_t* delta)
{
    if (generic(t) || t == 1002) *delta = -14;
    else if (copiedWhole(t) || t == 43) *delta = 0;
    else if (t == 1000) *delta = -46;
    else if (t == 41 || t == 42 || t == 51 || t == 124) *delta = 14;
    else if (t == 39) *delta = -20;
    else if (t == 40 || t == 297) *delta = -26;   // a note is kept in the text layout
    else if (t == 44 || t == 57 || t == 58 || t == 96 || t == 116) *delta = -24;
    else if (t == 52) *delta = 10;
    else if (t == 45 || t == 54) *delta = -24;   // a table without cells
    else return false;
    return true;
}

bool readable(int t)
{
    if (t == -25 || t == -24 || t == 553 || t == 554) return false;
    if (generic(t) || copiedWhole(t)) return true;
    switch (t) {
    case 90: case 40: case 41: case 42: case 124: case 51: case 39: case 43: case 44: case 57:
    case 58: case 96: case 116: case 52: case 45: case 54: case 297: case 1000:
        return true;
    default:
        return false;
    }
}

bool known(int t)
{
    return in(t, {{2, 2}, {4, 15}, {17, 19}, {26, 26}, {31, 31}, {35, 36}, {39, 45}, {51, 52},
                  {54, 55}, {57, 61}, {65, 65}, {78, 82}, {84, 85}, {88, 88}, {90, 90}, {96, 96},
                  {116, 116}, {124, 124}, {134, 138}, {140, 140}, {142, 142}, {146, 146},
                  {199, 199}, {210, 210}, {293, 293}, {297, 297}, {303, 303}, {402, 402},
                  {411, 412}, {414, 414}, {491, 492}, {500, 500}, {800, 803}, {1000, 1001},
                  {1006, 1006}});
}

const int32_t kTypeData = 420;   // type data bytes: enough for every fixed part

// A record of the type, all zero after the head: counts of 0, no name.
GmHandle memRecord(int t)
{
    GmHandle h = gmNewCounted(kObHeaderSize + kTypeData);
    GmLock<ObjRec> r(h);
    r->type = static_cast<int16_t>(t);
    r->layer = 1;
    return h;
}

GmHandle typeRecord(int t)
{
    GmHandle h = gmNewCounted(kQzfHeadSize + kTypeData);
    GmLock<uint8_t> p(h);
    int16_t type = static_cast<int16_t>(t);
    memcpy(p.get() + 4, &type, 2);
    p.get()[6] = 1;
    // A composite's size word names its whole type data.
    // So does a placeholder's first size field.
    if (t == 55 || t == 85 || t == 500 || t == 1006) memcpy(p.get() + kQzfHeadSize, &kTypeData, 4);
    // A counter's and an entry reference's own length is checked on reading.
    const int32_t own = t == 96 ? 94 : 100;
    if (t == 96 || t == 116) memcpy(p.get() + kQzfHeadSize, &own, 4);
    // A 3-D text's size word names its fixed part (no entries).
    const int32_t text3D = 120;
    if (t == 39) memcpy(p.get() + kQzfHeadSize, &text3D, 4);
    return h;
}
}  // namespace

TEST(QzfTypes, FileSizeOfEveryType)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    for (int t = -40; t <= 1100; ++t) {
        GmHandle h = memRecord(t);
        boxes.clear();
        int32_t delta = 0;
        if (sizeDelta(t, &delta)) {
            EXPECT_EQ(qzfObjFileSize(h), kObHeaderSize + kTypeData + delta) << t;
            EXPECT_EQ(boxes.count(), 0u) << t;
        } else {
            EXPECT_EQ(qzfObjFileSize(h), 0) << t;
            ASSERT_EQ(boxes.count(), 1u) << t;
            EXPECT_EQ(boxes.last().text, "Unsupported object type");
        }
        gmFree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfTypes, ReaderConvertsExactlyTheListedTypes)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    for (int t = -40; t <= 1100; ++t) {
        if (t == 0) continue;   // an empty record is its own case
        GmHandle f = typeRecord(t);
        boxes.clear();
        GmHandle m = obFromFileRecord(f);
        if (t == 26 || t == 31 || t == 45 || t == 54 || t == 65 || (t >= 134 && t <= 137) || t == 140) {
            // A table block of zeros has no cells, a chart's zeros no record
            // code; a brush line's, a span's, a rating's and report data's
            // zeros do not describe their bytes: damaged, refused.
            EXPECT_EQ(m, nullptr) << t;
            ASSERT_EQ(boxes.count(), 1u) << t;
            EXPECT_EQ(boxes.last().text, "Reading object failed") << t;
        } else if (readable(t)) {
            EXPECT_NE(m, nullptr) << t;
            EXPECT_EQ(boxes.count(), 0u) << t;
        } else {
            EXPECT_EQ(m, nullptr) << t;
            if (t == 211) {
                EXPECT_EQ(boxes.count(), 0u) << "type 211 is dropped quietly";
            } else {
                ASSERT_EQ(boxes.count(), 1u) << t;
                EXPECT_EQ(boxes.last().text, "Unsupported object type") << t;
            }
        }
        gmFree(m);
        gmFree(f);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfTypes, UpgradeKeepsExactlyTheKnownTypes)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    for (int t = -40; t <= 1100; ++t) {
        GmHandle f = typeRecord(t);
        if (t == 45) {
            GmLock<uint8_t> p(f);
            p.get()[kQzfHeadSize + 50] = 2;   // a table format that is still read
        }
        GmHandle r = qzfUpgradeRec(f);
        EXPECT_EQ(r != nullptr, known(t)) << t;
        gmFree(r);
    }
    // The scrambling bit left on a type that is never scrambled makes it unknown.
    GmHandle f = typeRecord(0x8000 | 42);
    EXPECT_EQ(qzfUpgradeRec(f), nullptr);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfTypes, ScrambledTypesAreExactlyTheListedOnes)
{
    const std::set<int> scrambled = {39, 40, 41, 43, 44, 45, 51, 54, 58, 90};
    for (int t = -40; t <= 1100; ++t)
        EXPECT_EQ(qzfIsScrambledType(static_cast<int16_t>(t)), scrambled.count(t) == 1) << t;
}
