// A record database open for searching: the file checked and its FormID
// read (fdbOpen), the directory (LibHdr) loaded and checked, and the record
// area read in large sequential pieces, each record image answered in place
// from the piece that holds it. Nothing is written and nothing is allocated
// per record.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "foundation/gm.h"
#include "store/olb.h"

class SrhDb {
public:
    SrhDb() = default;
    ~SrhDb();
    SrhDb(const SrhDb&) = delete;
    SrhDb& operator=(const SrhDb&) = delete;

    enum Status { kOpened = 0, kNoFile = 1, kNoHdr = 2 };
    // kNoFile: not a record database (or unreadable definition); kNoHdr: the
    // directory cannot be read or is not sound.
    Status open(const char* path);
    // Running index and data type of the named field; -1 when the FormID
    // has no such field.
    int16_t findField(const char* name, int16_t* dataType) const;
    GmHandle formId() const { return formId_; }
    // Hands the FormID over to the caller.
    GmHandle takeFormId();
    int32_t slots() const { return slots_; }
    // The entry of a slot, null outside the directory.
    const LibEntry* entry(int32_t slot) const;

    enum Read { kRead = 0, kSkip = 1, kEnd = 2 };
    // The record image of a valid entry: in place, *length bytes, valid
    // until the next read. kSkip for a record whose length word does not fit
    // between its offset and the end of the file (nothing outside it is
    // read), kEnd when the file cannot be read at all any more.
    Read record(const LibEntry& e, const uint8_t** image, uint32_t* length);
    uint32_t fileSize() const { return size_; }

private:
    bool fill(uint32_t at, uint32_t need);
    HANDLE file_ = INVALID_HANDLE_VALUE;
    uint32_t size_ = 0;
    GmHandle formId_ = nullptr;
    GmHandle hdr_ = nullptr;
    const uint8_t* hdrBytes_ = nullptr;
    int32_t slots_ = 0;
    std::vector<uint8_t> window_;
    uint32_t winAt_ = 0;
    uint32_t winLen_ = 0;
};

// The slots a search visits: those of a given list in its order, or every
// slot in slot order. A listed index that is negative or at or past the slot
// count ends the visit. Entries not in use are passed over.
template <class Visit>
void srhVisitSlots(const SrhDb& db, const int32_t* list, int32_t count, Visit visit)
{
    const int32_t n = list ? count : db.slots();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t slot = list ? list[i] : i;
        const LibEntry* e = db.entry(slot);
        if (!e) return;
        if (!olbEntryIsValid(e)) continue;
        if (!visit(slot, *e)) return;
    }
}
