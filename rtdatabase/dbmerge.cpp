// Merging one record database into another, names kept, existing names skipped.
#include "rtdatabase/dbmerge.h"
#include <cstring>
#include <string>
#include <unordered_map>
#include "foundation/prg.h"
#include "store/olb.h"

namespace {
// Appends to the target the source records whose names it does not hold. The target's names are
// gathered from its header before the first append, then a cursor hands out the source records one
// by one. The progress window and the header block are released by their owners on return, while
// the cursor and each record are freed by hand.
enum { kMergeProgressFrom = 50 };

class Progress {
public:
    Progress(HWND owner, int32_t count)
        : w_(count > kMergeProgressFrom ? prgOpen(owner, "Saving records...", 0, count) : nullptr) {}
    ~Progress() { if (w_) prgClose(w_); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void at(int32_t n) { if (w_) prgSetPos(w_, n); }
private:
    PrgWindow w_;
};
// The target's names found by their letters and digits (folded), so that a
// name looked up is compared only with the names sharing them, not with
// every entry. A name with bytes past ASCII is looked up the plain way.
class TargetNames {
public:
    explicit TargetNames(GmHandle hdr) : hdr_(hdr)
    {
        const int32_t slots = olbHdrSlots(hdr);
        GmLock<unsigned char> p(hdr);
        if (!p) return;
        const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
        for (int32_t i = 0; i < slots; ++i) {
            if (!olbEntryIsValid(&e[i])) continue;
            char name[33];
            // The 33rd byte ends a name that fills all 32 bytes of the field.
            memcpy(name, e[i].name, 32);
            name[32] = 0;
            bySkeleton_[skeleton(name)].push_back(name);
        }
    }
    bool has(const char* name) const
    {
        // The skeleton drops bytes from 0x80 up, so names that compare equal could land under
        // different keys; such a name is searched for in the header instead.
        for (const char* c = name; *c; ++c)
            if (static_cast<unsigned char>(*c) >= 0x80) return olbFindEntry(hdr_, name) >= 0;
        const auto it = bySkeleton_.find(skeleton(name));
        if (it == bySkeleton_.end()) return false;
        // A shared skeleton only narrows the search: "A_1" and "a1" both give "A1", and the full
        // comparison tells them apart.
        for (const std::string& n : it->second)
            if (lstrcmpiA(n.c_str(), name) == 0) return true;
        return false;
    }
private:
    static std::string skeleton(const char* name)
    {
        // "Rec_01" gives "REC01". A name without ASCII letters or digits gives the empty key,
        // which works like the others.
        std::string s;
        for (const char* c = name; *c; ++c) {
            char ch = *c;
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
            if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) s += ch;
        }
        return s;
    }
    GmHandle hdr_;
    std::unordered_map<std::string, std::vector<std::string>> bySkeleton_;
};
}  // namespace

int dbMergeInto(HWND owner, GmHandle target, GmHandle source, std::vector<std::string>* added,
                std::vector<std::string>* skipped)
{
    if (!target || !source) return kDbMergeReadFailed;
    GmHandle cursor = olbOpenCursor(owner, source);
    if (!cursor) return kDbMergeReadFailed;
    const int32_t count = olbCursorUsedCount(cursor);
    OlbBlock names(olbReadLibHdr(owner, target));
    if (!names.get()) {
        olbCloseCursor(owner, &cursor);
        return kDbMergeReadFailed;
    }
    const TargetNames known(names.get());
    Progress progress(owner, count);
    int result = kDbMergeNothing;
    int32_t n = 0;
    char name[32] = "";
    int status = 0;
    for (GmHandle rec = olbCursorFirst(cursor, name, &status); rec;
         rec = olbCursorNext(cursor, name, &status)) {
        progress.at(++n);
        // The first record read settles this even if it is skipped, so a source whose names are
        // all taken still ends as done.
        if (result == kDbMergeNothing) result = kDbMergeDone;
        if (known.has(name)) {
            if (skipped) skipped->push_back(name);
            gmFree(rec);
            continue;
        }
        const int ok = olbAppendObj(owner, target, rec, name);
        // Freed before the result is tested, so a failed append does not leak the record.
        gmFree(rec);
        if (!ok) {
            result = kDbMergeWriteFailed;
            break;
        }
        if (added) added->push_back(name);
    }
    // The loop ends the same way at the end and on a read error. With a count of 5 and n still 0
    // the read failed; with a count of 0 there was nothing to merge; after some records the
    // cursor's status decides.
    if (result != kDbMergeWriteFailed) {
        if (n == 0) result = count > 0 ? kDbMergeReadFailed : kDbMergeNothing;
        else if (!olbCursorAtEnd(status)) result = kDbMergeReadFailed;
    }
    olbCloseCursor(owner, &cursor);
    return result;
}
