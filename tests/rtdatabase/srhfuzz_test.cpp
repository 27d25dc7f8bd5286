// Damaged record databases under every search: bytes flipped and
// overwritten at places drawn from a fixed pseudo-random sequence, and
// copies cut short. Each search answers a count within the records there
// are; nothing crashes, reads outside the file or leaks.
#include <gtest/gtest.h>
#include "rtdatabase/hitlist.h"
#include "rtdatabase/srhengine.h"
#include "tests/rtdatabase/srhtest_db.h"
#include "tests/support/msgrecorder.h"

using namespace srhtest;

namespace {
// Small counts and lengths, the edges of 16-bit and 32-bit numbers, and negatives, to be written
// over fields of the file.
const int32_t kSrhValues[] = {0, 1, 4, 5, 6, 7, 8, 30, 36, 70, 0x7FFF, 0x8000, 27, 29, 301, 310, 300, 91, 332,
                           0x7FFFFFFF, -1, -6};

// Returns a copy damaged in one to four places, none of them before the given offset, so the start
// of the file stays as written unless the file is already shorter.
Bytes damagedBeyond(const Bytes& good, Rng& rng, size_t from)
{
    Bytes b = good;
    const int hits = 1 + static_cast<int>(rng.below(4));
    // A cut can shorten the copy down to the offset itself. The size test then ends the loop, as
    // there would be no place left to draw.
    for (int i = 0; i < hits && b.size() > from; ++i) {
        const size_t at = from + rng.below(static_cast<uint32_t>(b.size() - from));
        const uint32_t kind = rng.below(5);
        if (!damagePlain(b, at, kSrhValues[rng.below(sizeof kSrhValues / sizeof kSrhValues[0])], kind, rng))
            b.resize(at);
    }
    return b;
}

// Every search once; each count lies within the slots of the good file.
void searchAllRecords(const char* path)
{
    const int32_t most = 100;
    const DateRec a = {1, 0, 1990}, b = {31, 11, 2030};
    // Shared by the searches below on purpose: hits left by one restrict the next, and an empty
    // list opens the whole file again, so both ways of walking get used.
    Hits list;
    EXPECT_LE(dbhAllRecords(path, &list), most);
    EXPECT_LE(srhFieldText(path, "Notes", "car", false, 0, 1, &list), most);
    EXPECT_LE(srhFieldText(path, "Name", "smith", false, 1, 0, &list), most);
    EXPECT_LE(srhFieldText(path, "Name", "a.b", true, 2, 0, &list), most);
    EXPECT_LE(srhFieldText(path, "Name", "Car", true, 3, 0, &list), most);
    EXPECT_LE(srhFieldNumbers(path, "Qty", 0, 100, 1, &list), most);
    EXPECT_LE(srhFieldDates(path, "When", 25, &a, &b, 1, &list), most);
    EXPECT_LE(srhTextFieldDates(path, "Day", true, &a, &b, 1, &list), most);
    EXPECT_LE(srhRecordName(path, "red", false, 0, 1, &list), most);
    EXPECT_LE(srhRecordDate(path, &a, &b, -1, &list), most);
    EXPECT_LE(dbhByEmpty(path, "Notes", true, &list), most);
    EXPECT_LE(dbhByText(path, "Notes", "the", false, 1, &list), most);
    EXPECT_LE(dbhByNumber(path, "Amount", 0, 100, &list), most);
    EXPECT_LE(dbhByDateText(path, "Day", false, &a, &b, &list), most);
    EXPECT_LE(dbhRefineText(path, "Notes", "a", false, 2, &list), most);
    if (GmHandle id = dbhOpenCursor(nullptr, path, &list)) {
        (void)id;
        // Reads each listed record through the cursor, so damaged records are fetched as well as
        // searched.
        for (int32_t i = 0; i < list.count; ++i) gmFree(dbhCursorRead(nullptr, i));
        // The open cursor is state outside this function; the test checks at its end that none was
        // left open.
        dbhCloseCursor(nullptr);
    }
    GmHandle found = nullptr;
    EXPECT_LE(srhAllFields(path, nullptr, 0, "red, car", false, true, &found), most);
    gmFree(found);
    // Four entries can give four hits at most, hence the tighter limit.
    const int32_t entries[] = {7, 0, 3, 2};
    EXPECT_LE(srhAllFields(path, entries, 4, "smith york", false, false, &found), 4);
    gmFree(found);
}

TEST(SearchFuzz, DamagedDatabasesAnswerACount)
{
    rdbtest::RdbDir dir;
    const std::string good = dir + "good.xdb", bad = dir + "bad.xdb";
    writeDb(good, searchRecords());
    const Bytes bytes = fileBytes(good);
    // Past the file header: the definition, the directory and the records.
    const size_t from = 40;
    Rng rng(7401);
    MsgRecorder boxes;
    LeakCheck leaks;
    // The sound file goes first, so a failure here is not due to damage.
    searchAllRecords(good.c_str());
    for (int i = 0; i < 250; ++i) {
        // Each round damages the sound bytes afresh, and the fixed seed makes a failing round
        // repeatable.
        putFile(bad, damagedBeyond(bytes, rng, from));
        searchAllRecords(bad.c_str());
        boxes.clear();
    }
    // Prefixes of 0, 37, 74 bytes and so on. These also cut within the file header, which the
    // rounds above leave alone.
    for (size_t n = 0; n < bytes.size(); n += 37) {
        putFile(bad, Bytes(bytes.begin(), bytes.begin() + n));
        searchAllRecords(bad.c_str());
        boxes.clear();
    }
    EXPECT_EQ(0, leaks.delta());
    EXPECT_FALSE(dbhCursorIsOpen());
}
}  // namespace
