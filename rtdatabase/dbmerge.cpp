// Merging one record database into another, names kept, existing names skipped.
#include "rtdatabase/dbmerge.h"
#include "foundation/prg.h"
#include "store/olb.h"

namespace {
enum { kProgressFrom = 50 };

class Progress {
public:
    Progress(HWND owner, int32_t count)
        : w_(count > kProgressFrom ? prgOpen(owner, "Saving records...", 0, count) : nullptr) {}
    ~Progress() { if (w_) prgClose(w_); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void at(int32_t n) { if (w_) prgSetPos(w_, n); }
private:
    HWND w_;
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
    Progress progress(owner, count);
    int result = kDbMergeNothing;
    int32_t n = 0;
    char name[32] = "";
    int status = 0;
    for (GmHandle rec = olbCursorFirst(cursor, name, &status); rec;
         rec = olbCursorNext(cursor, name, &status)) {
        progress.at(++n);
        if (result == kDbMergeNothing) result = kDbMergeDone;
        if (olbFindEntry(names.get(), name) >= 0) {
            if (skipped) skipped->push_back(name);
            gmFree(rec);
            continue;
        }
        const int ok = olbAppendObj(owner, target, rec, name);
        gmFree(rec);
        if (!ok) {
            result = kDbMergeWriteFailed;
            break;
        }
        if (added) added->push_back(name);
    }
    if (result != kDbMergeWriteFailed) {
        if (n == 0) result = count > 0 ? kDbMergeReadFailed : kDbMergeNothing;
        else if (!olbCursorAtEnd(status)) result = kDbMergeReadFailed;
    }
    olbCloseCursor(owner, &cursor);
    return result;
}
