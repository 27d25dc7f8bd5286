// Damaged record databases under the field-match search: bytes flipped and
// overwritten at places drawn from a fixed pseudo-random sequence, and
// copies cut short. Each search answers a count within the records there
// are; nothing crashes, reads outside the file or leaks.
#include <gtest/gtest.h>
#include "rtdatabase/fms.h"
#include "tests/rtdatabase/srhtest_db.h"
#include "tests/support/msgrecorder.h"

using namespace srhtest;

namespace {
const int32_t kFmsValues[] = {0, 1, 4, 5, 6, 7, 8, 10, 30, 0x7FFF, 0x8000, 300, 91, 92, 95, 301, 310, 0x7FFFFFFF,
                              -1, -6};

// Applies one to four hits to a copy of the good file, so the good bytes stay fresh for every
// round. A hit that damagePlain turns down cuts the copy at that offset instead, and later hits
// then fall inside the shorter copy.
Bytes damagedFrom(const Bytes& good, Rng& rng, size_t from)
{
    Bytes b = good;
    const int hits = 1 + static_cast<int>(rng.below(4));
    // The size test keeps b.size() - from above zero. Without it a copy cut right at from would
    // ask the generator for an offset in an empty range.
    for (int i = 0; i < hits && b.size() > from; ++i) {
        const size_t at = from + rng.below(static_cast<uint32_t>(b.size() - from));
        const uint32_t kind = rng.below(5);
        if (!damagePlain(b, at, kFmsValues[rng.below(sizeof kFmsValues / sizeof kFmsValues[0])], kind, rng))
            b.resize(at);
    }
    return b;
}

// Runs the same six criteria texts against one file: single fields, pairs, a field name that does
// not exist and a number that is none.
void searchAll(const char* path)
{
    const char* const criteria[] = {"Name=Smithson", "Qty=15", "Name=Wagon, Qty=15", "Amount=2, Name=Car",
                                    "Notes=a car, Nope=1", "Qty=abc"};
    for (const char* text : criteria) {
        int32_t n = 0;
        FieldCriterion* c = fmsParseCriteria(text, &n);
        GmHandle out = nullptr;
        const int32_t hits = fmsSearch(path, c, n, &out);
        // A loose ceiling for a database of a few records: a damaged count must not come through
        // as a huge answer.
        EXPECT_LE(hits, 100) << text;
        // The handle and the count go together: a list exists exactly when something was found,
        // and the caller frees it.
        EXPECT_EQ(hits > 0, out != nullptr) << text;
        gmFree(out);
        fmsFreeCriteria(c, n);
    }
}

TEST(FmsFuzz, DamagedDatabasesAnswerACount)
{
    rdbtest::RdbDir dir;
    const std::string good = dir + "good.xdb", bad = dir + "bad.xdb";
    writeDb(good, searchRecords());
    const Bytes bytes = fileBytes(good);
    // The flips leave the first 40 bytes intact; only the cut copies further down touch them.
    const size_t from = 40;
    Rng rng(1017);
    MsgRecorder boxes;
    LeakCheck leaks;
    searchAll(good.c_str());
    for (int i = 0; i < 200; ++i) {
        putFile(bad, damagedFrom(bytes, rng, from));
        searchAll(bad.c_str());
        boxes.clear();
    }
    // The first length is 0, so an empty file is searched as well.
    for (size_t n = 0; n < bytes.size(); n += 41) {
        putFile(bad, Bytes(bytes.begin(), bytes.begin() + n));
        searchAll(bad.c_str());
        boxes.clear();
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST(FmsFuzz, RandomArgumentTextsReadSafely)
{
    Rng rng(2024);
    const char alphabet[] = "ab =,\"-CDBS()x ";
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        const uint32_t n = rng.below(60);
        // The minus one leaves out the terminating NUL of the array. A NUL drawn into the text
        // would end it early for the parser, which gets c_str().
        for (uint32_t k = 0; k < n; ++k) text.push_back(alphabet[rng.below(sizeof alphabet - 1)]);
        FmsArgs a;
        if (fmsParseArgs(text.c_str(), &a)) {
            int32_t count = 0;
            FieldCriterion* c = fmsParseCriteria(a.rest, &count);
            // Texts run up to 59 characters, so a name can be longer in the input than the 31
            // characters allowed in a parsed criterion.
            for (int32_t k = 0; k < count; ++k) EXPECT_LE(strlen(c[k].name), 31u) << text;
            fmsFreeCriteria(c, count);
        }
    }
}
}  // namespace
