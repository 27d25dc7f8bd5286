// The walk every field condition shares: open the database, find the field,
// check its data type, visit the records (every slot, or the slots of a
// given list in its order) and collect the hits.
#pragma once
#include <cstdint>
#include <vector>
#include "rtdatabase/hitlist.h"
#include "rtdatabase/hitword.h"
#include "rtdatabase/srhdb.h"

enum SrhScanEnd {
    kScanNotRun = 0,   // empty path or field, or no database: list untouched
    kScanNoField,      // the FormID has no such field
    kScanBadType,      // the field's data type does not suit
    kScanNoHdr,        // the directory cannot be read
    kScanDone,
};

struct SrhScan {
    std::vector<HitItem> hits;
    int16_t dataType = 0;
    int32_t unreadable = 0;   // records passed over
    int32_t firstBadOffset = 0;
};

// test(block, length, &value) decides a hit for the field's value block
// (never called for an image without the field). within: slots to visit.
template <class Accept, class Test>
SrhScanEnd srhScanField(const char* path, const char* field, const int32_t* within, int32_t withinCount,
                        SrhScan* scan, Accept accept, Test test)
{
    if (!path || !*path || !field || !*field) return kScanNotRun;
    SrhDb db;
    const SrhDb::Status st = db.open(path);
    if (st == SrhDb::kNoFile) return kScanNotRun;
    const int16_t index = db.findField(field, &scan->dataType);
    if (index < 0) return kScanNoField;
    if (!accept(scan->dataType)) return kScanBadType;
    if (st != SrhDb::kOpened) return kScanNoHdr;
    srhVisitSlots(db, within, withinCount, [&](int32_t slot, const LibEntry& e) {
        const uint8_t* image;
        uint32_t held;
        const SrhDb::Read r = db.record(e, &image, &held);
        if (r == SrhDb::kEnd) return false;
        int32_t length = 0;
        const uint8_t* block = r == SrhDb::kRead ? hitFieldAt(image, held, index, &length) : nullptr;
        if (r != SrhDb::kRead) {
            if (!scan->unreadable++) scan->firstBadOffset = e.offset;
            return true;
        }
        double value = 0;
        if (block && test(block, length, &value)) scan->hits.push_back(HitItem{slot, e.offset, value});
        return true;
    });
    return kScanDone;
}

// The slots of a list's items, in its order.
std::vector<int32_t> srhSlotsOf(const HitList* list);
// A new block of the items (none for no items; *ok false when memory fails).
GmHandle srhItemsBlock(const std::vector<HitItem>& hits, bool* ok);
