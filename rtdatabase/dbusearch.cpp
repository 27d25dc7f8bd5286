// Record look-ups of the database utilities.
#include "rtdatabase/dbusearch.h"
#include <windows.h>
#include <cstring>
#include <vector>
#include "formlogic/fldvaluetype.h"
#include "rtdatabase/dbuerr.h"
#include "rtdatabase/dbuwalk.h"

namespace {
// Finds the first record whose field matches and hands its image to the caller. Both searches take
// the same course: blank the outputs, open the walk, find and check the field, load the header,
// then step through the records. The error word is cleared right after the field look-up, so the
// checks that follow set it afresh. A match ends in found(), which moves the record and FormID out
// of the walk.
const int16_t kSearchTextBlock = 300;

// Two bounded texts (each ends at its first NUL or its room) equal with case
// ignored.
bool sameTextNoCase(const char* a, size_t roomA, const char* b, size_t roomB)
{
    const size_t na = strnlen(a, roomA), nb = strnlen(b, roomB);
    // Texts of unequal length are settled here, so the locale's compare cannot treat them as equal
    // by ignoring a character.
    if (na != nb) return false;
    if (na == 0) return true;
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, static_cast<int>(na), b,
                          static_cast<int>(nb)) == CSTR_EQUAL;
}

// Needs at least 6 bytes, the length word and the kind; the callers check that first.
int16_t blockKind(const uint8_t* block)
{
    int16_t kind;
    memcpy(&kind, block + 4, 2);
    return kind;
}

GmHandle found(DbuWalk* walk, char* name, GmHandle* formId)
{
    walk->entryName(name);
    if (formId) *formId = walk->takeFormId();
    return walk->takeRecord();
}
}  // namespace

GmHandle dbuSearchRcdA(const char* path, const char* fieldName, const char* text, char* name, GmHandle* formId)
{
    if (name) name[0] = '\0';
    if (formId) *formId = nullptr;
    if (!fieldName || !fieldName[0] || !text) return nullptr;
    DbuWalk walk(path, "dbuSearchRcdA");
    if (!walk.open()) return nullptr;
    int16_t type = 0;
    const int16_t n = walk.findField(fieldName, &type);
    dbuClearErr();
    if (n < 0) {
        dbuSetErr(kDbuErrNoField);
        return nullptr;
    }
    if (!dbuIsTextType(type)) {
        dbuSetErr(kDbuErrNotText);
        return nullptr;
    }
    if (!walk.loadHdr()) return nullptr;
    const size_t wanted = strlen(text);
    while (walk.next()) {
        uint32_t length = 0;
        const uint8_t* f = walk.field(n, &length);
        if (!f || length <= 6 || blockKind(f) != kSearchTextBlock) continue;
        const char* have = reinterpret_cast<const char*>(f + 6);
        // An empty stored text is passed over, so searching for an empty text finds nothing.
        if (have[0] && sameTextNoCase(have, length - 6, text, wanted)) return found(&walk, name, formId);
    }
    return nullptr;
}

GmHandle dbuFindRcdByText(const char* path, const char* fieldName, const char* text, char* name)
{
    return dbuSearchRcdA(path, fieldName, text, name, nullptr);
}

GmHandle dbuSearchRcdA2(const char* path, const char* fieldName, GmHandle value, char* name, GmHandle* formId)
{
    if (name) name[0] = '\0';
    if (formId) *formId = nullptr;
    if (!fieldName || !fieldName[0]) return nullptr;
    DbuWalk walk(path, "dbuSearchRcdA2");
    if (!walk.open()) return nullptr;
    int16_t type = 0;
    const int16_t n = walk.findField(fieldName, &type);
    dbuClearErr();
    if (n < 0) {
        dbuSetErr(kDbuErrNoField);
        return nullptr;
    }
    // The value's own length is checked against its block; a block that is
    // no value fits no field.
    std::vector<uint8_t> wanted;
    {
        GmLock<uint8_t> p(value);
        uint32_t length = 0;
        // A null or short block leaves length at 0, which keeps wanted empty and leads to the kind
        // error below.
        if (p && gmSize(value) >= 6) memcpy(&length, p.get(), 4);
        if (length >= 6 && length <= gmSize(value)) wanted.assign(p.get(), p.get() + length);
    }
    // The empty test must stay first, because blockKind reads from the vector's data.
    if (wanted.empty() || fldTypeToValueKind(type) != blockKind(wanted.data())) {
        dbuSetErr(kDbuErrKind);
        return nullptr;
    }
    if (!walk.loadHdr()) return nullptr;
    const bool text = blockKind(wanted.data()) == kSearchTextBlock;
    while (walk.next()) {
        uint32_t length = 0;
        const uint8_t* f = walk.field(n, &length);
        // Applies to texts too: the same word in a block of another length does not match. It also
        // lets one length bound both sides of the compare below.
        if (!f || length != wanted.size()) continue;
        // Texts are compared up to their first NUL, so bytes after it do not count, while for
        // other kinds each byte must agree.
        const bool same = text ? blockKind(f) == kSearchTextBlock &&
                                     sameTextNoCase(reinterpret_cast<const char*>(f + 6), length - 6,
                                                    reinterpret_cast<const char*>(wanted.data() + 6), length - 6)
                               : memcmp(f, wanted.data(), length) == 0;
        if (same) return found(&walk, name, formId);
    }
    return nullptr;
}
