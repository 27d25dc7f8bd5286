// Inside the page module: a locked page with its page data and resource
// list found and checked against the block that holds them.
#pragma once
#include "model/pg.h"

class PgLock {
public:
    // Locks h when it is a page whose block holds header, name and page data.
    explicit PgLock(GmHandle h);
    ~PgLock();
    PgLock(const PgLock&) = delete;
    PgLock& operator=(const PgLock&) = delete;
    explicit operator bool() const { return rec_ != nullptr; }
    ObjRec* rec() const { return rec_; }
    PageData* data() const { return data_; }
    unsigned char* bytes() const { return reinterpret_cast<unsigned char*>(rec_); }
    int32_t dataOffset() const { return kObHeaderSize + rec_->nameLen; }
    int32_t listOffset() const { return dataOffset() + kPgDataSize; }
    // The resource's data and length, null when absent or when the list
    // does not lie whole within the block.
    unsigned char* findRes(uint32_t tag, int16_t* n) const;

private:
    GmHandle h_;
    ObjRec* rec_ = nullptr;
    PageData* data_ = nullptr;
};

// A sound resource list of n bytes at first, within avail bytes.
unsigned char* pgFindResIn(const unsigned char* first, int32_t avail, const TagListHead& head,
                           uint32_t tag, int16_t* n);
// Length of a stored text: its characters before the first NUL, the whole
// entry when it has none.
int32_t pgTextLen(const unsigned char* p, int16_t n);
// The page font used when the preferences name none.
void pgDefaultLogFont(LOGFONTA* out);
