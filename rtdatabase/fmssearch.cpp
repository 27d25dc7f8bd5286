// The field-match search over a record database.
#include "rtdatabase/fms.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/prg.h"
#include "foundation/str.h"
#include "model/qzfmap.h"
#include "rtdatabase/hitword.h"
#include "rtdatabase/srhdb.h"

namespace {
// Finds the records whose fields equal a set of wanted values and hands back their slot numbers as
// a block of int32_t. fmsSearchIn first resolves each criterion's name to a field index, written
// into the caller's array, then walks the slots; recordMatches puts each record image through
// testCriterion, which fetches the field's block and compares it by its kind. The criteria must
// therefore stay writable and in place for the whole call, and fmsFreeCriteria releases them
// afterwards.
enum : int16_t { kKindShort = 91, kKindLong = 92, kKindShortAlt = 95, kKindText = 300 };

// What one criterion says of one record: -1 passes over it (the outcome so
// far stands), 0 fails, 1 passes.
int testCriterion(const FieldCriterion& c, const uint8_t* image, uint32_t held)
{
    if (c.fieldIndex < 0) return 0;
    int32_t length = 0;
    const uint8_t* b = hitFieldAt(image, held, c.fieldIndex, &length);
    if (!b || length < 6) return 0;
    const int16_t kind = qzfGet16(b + 4);
    GmLock<char> lock(c.value);
    const char* want = lock.get();
    if (kind == kKindText) {
        // Without a wanted text, a text field has no say in the outcome; a numeric field without
        // one fails instead.
        if (!want) return -1;
        bool plain = false;
        const char* have = hitValueText(b, length, &plain);
        if (!have) return 0;
        return (c.matchCase ? strcmp(have, want) : _stricmp(have, want)) == 0 ? 1 : 0;
    }
    if (kind == kKindShort || kind == kKindShortAlt || kind == kKindLong) {
        double number = 0;
        if (!want || !fmsReadNumber(want, &number)) return 0;
        if (kind == kKindLong) {
            // The value follows the 6-byte block head, so a long needs 10 bytes and a short 8. The
            // wanted number loses its fraction before the comparison: "12.9" is compared as 12.
            if (length < 10) return 0;
            return qzfGet32(b + 6) == static_cast<int32_t>(static_cast<long long>(number)) ? 1 : 0;
        }
        if (length < 8) return 0;
        return qzfGet16(b + 6) == static_cast<int16_t>(static_cast<long long>(number)) ? 1 : 0;
    }
    return -1;
}

bool recordMatches(const FieldCriterion* criteria, int32_t count, const uint8_t* image, uint32_t held)
{
    // Starts false so that a record whose criteria all answer -1 is no hit: answers -1, 1, -1 give
    // true, but -1, -1 give false.
    bool outcome = false;
    for (int32_t i = 0; i < count; ++i) {
        const int r = testCriterion(criteria[i], image, held);
        if (r < 0) continue;
        outcome = r == 1;
        if (!outcome) return false;
    }
    return outcome;
}
}  // namespace

// Cuts blanks and tabs at both ends before the check: in " 12 " the first kept index is 1 and the
// last 2, so 2 characters remain. *out is written only on success.
bool fmsReadNumber(const char* text, double* out)
{
    if (!text) return false;
    std::string s(text);
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return false;
    s = s.substr(a, s.find_last_not_of(" \t") - a + 1);
    if (s.size() > 63 || strIsNumber(s.c_str()) != 1) return false;
    if (out) *out = strtod(s.c_str(), nullptr);
    return true;
}

int32_t fmsSearch(const char* path, FieldCriterion* criteria, int32_t count, GmHandle* out)
{
    return fmsSearchIn(nullptr, path, criteria, count, out, kFmsProgressFrom);
}

int32_t fmsSearchIn(HWND owner, const char* path, FieldCriterion* criteria, int32_t count, GmHandle* out,
                    int32_t progressFrom)
{
    if (out) *out = nullptr;
    if (!path || !*path || !criteria || count <= 0) return 0;
    SrhDb db;
    if (db.open(path) != SrhDb::kOpened) return 0;
    for (int32_t i = 0; i < count; ++i) {
        FieldCriterion& c = criteria[i];
        // findField gets the name as a C string, so a name that fills the whole array loses its
        // last character to the terminator.
        c.name[sizeof c.name - 1] = 0;
        c.fieldIndex = db.findField(c.name, &c.dataType);
        double number = 0;
        GmLock<char> text(c.value);
        c.number = text && fmsReadNumber(text.get(), &number) ? number : 0;
    }
    // A long walk shows its progress and may be stopped: then nothing is found.
    PrgWindow progress = db.slots() >= progressFrom ? prgOpen(owner, "Searching...", 0, db.slots(), true) : nullptr;
    bool cancelled = false;
    std::vector<int32_t> hits;
    srhVisitSlots(db, nullptr, 0, [&](int32_t slot, const LibEntry& e) {
        if (progress && slot % kFmsProgressStep == 0) {
            prgSetPos(progress, slot);
            if (prgCancelled(progress)) {
                cancelled = true;
                return false;
            }
        }
        const uint8_t* image;
        uint32_t held;
        const SrhDb::Read r = db.record(e, &image, &held);
        // Ends the walk without setting cancelled, so the hits gathered up to here are still
        // returned.
        if (r == SrhDb::kEnd) return false;
        if (r == SrhDb::kRead && recordMatches(criteria, count, image, held)) hits.push_back(slot);
        return true;
    });
    if (progress) prgClose(progress);
    if (cancelled || hits.empty()) return 0;
    GmHandle block = gmFromBytes(hits.data(), static_cast<int32_t>(hits.size() * sizeof(int32_t)));
    if (!block) return 0;
    // The caller owns the block from here; without out only the count is wanted and the block is
    // freed.
    if (out) *out = block;
    else gmFree(block);
    return static_cast<int32_t>(hits.size());
}

// Releases each value block and then the array itself, which must come from new[] and hold at
// least count elements.
void fmsFreeCriteria(FieldCriterion* criteria, int32_t count)
{
    if (!criteria) return;
    for (int32_t i = 0; i < count; ++i) gmFree(criteria[i].value);
    delete[] criteria;
}
