// The record walk of the database utilities.
#include "rtdatabase/dbuwalk.h"
#include <cstdio>
#include <cstring>
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/dbuerr.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"

namespace {
// Bytes a record needs after its offset before a read is tried.
const int32_t kRecordMinLeft = 3;

const LibEntry* entryAt(const uint8_t* hdr, int32_t slot)
{
    return reinterpret_cast<const LibEntry*>(hdr + kOlbHeadSize) + slot;
}
}  // namespace

void dbuReportBadRcds(HWND owner, const char* path, const int32_t* slots, int32_t count, const char* func)
{
    if (!slots || count <= 0) return;
    char text[kFlPathMax + 160];
    snprintf(text, sizeof text, "Error reading\r\n%s\r\nFunc=%s\r\nFirst Index=%d  NRcds=%d", path ? path : "",
             func ? func : "", static_cast<int>(slots[0]), static_cast<int>(count));
    msgError(owner, text);
}

// Both pointers are kept, not copied, and the destructor still prints them, so the two strings
// must outlive the walk.
DbuWalk::DbuWalk(const char* path, const char* func) : path_(path ? path : ""), func_(func ? func : "") {}

DbuWalk::~DbuWalk()
{
    dropRecord();
    if (file_ != INVALID_HANDLE_VALUE) flClose(file_);
    gmFree(hdr_);
    gmFree(formId_);
    // The box comes last, after the file is closed and the handles are freed, and has no owner
    // window.
    if (!bad_.empty()) dbuReportBadRcds(nullptr, path_, bad_.data(), static_cast<int32_t>(bad_.size()), func_);
}

bool DbuWalk::open()
{
    if (!path_[0]) return false;
    // This call also sets left_, which loadHdr() hands on to the directory read, so open() has to
    // come before loadHdr().
    file_ = fdbOpenDb(path_, &size_, &formId_, &left_, &modTime_);
    return file_ != INVALID_HANDLE_VALUE;
}

int16_t DbuWalk::findField(const char* name, int16_t* dataType) const
{
    FormDbTypeInfo type{};
    if (!name || !name[0]) return -1;
    const int16_t n = fdbFindField(formId_, name, &type, nullptr);
    if (n >= 0 && dataType) *dataType = static_cast<int16_t>(type.lead & 0xFFFF);
    return n;
}

bool DbuWalk::loadHdr()
{
    if (file_ != INVALID_HANDLE_VALUE) hdr_ = olbLoadLibHdr(file_, &left_);
    if (!hdr_) {
        dbuSetErr(kDbuErrLibHdr);
        return false;
    }
    // A directory whose size disagrees with its slot count has no slots.
    slots_ = olbHdrSlots(hdr_);
    return true;
}

// Starts by releasing the previous record, so pointers from field() end here. slot_ begins at -1
// and is raised before the test, which makes slot 0 the first one visited.
bool DbuWalk::next()
{
    dropRecord();
    if (!hdr_ || file_ == INVALID_HANDLE_VALUE) return false;
    while (++slot_ < slots_) {
        LibEntry e;
        {
            // The entry is copied out so that the directory is unlocked again before the file is
            // read.
            GmLock<uint8_t> p(hdr_);
            if (!p) return false;
            e = *entryAt(p.get(), slot_);
        }
        if (!olbEntryIsValid(&e)) continue;
        // The entry's length is checked against the file, never trusted: a
        // record that would reach past the end is listed, not read.
        const int64_t left = static_cast<int64_t>(size_) - e.offset;
        // With a size of 1000, an entry at 997 leaves 3 bytes and is listed as bad; one at 996
        // leaves 4 and is tried.
        if (left <= kRecordMinLeft) {
            bad_.push_back(slot_);
            continue;
        }
        if (!flSeek(file_, static_cast<uint32_t>(e.offset))) {
            // A failed seek ends the walk for good: slot_ is put at the end, so later calls find
            // nothing either. The slot is not listed as bad.
            slot_ = slots_;
            return false;
        }
        int32_t room = static_cast<int32_t>(left);
        int16_t status = kFlPacketOk;
        record_ = flReadPacketErr(file_, &room, false, &status);
        if (!record_) {
            bad_.push_back(slot_);
            continue;
        }
        offset_ = e.offset;
        return true;
    }
    return false;
}

const uint8_t* DbuWalk::field(int32_t n, uint32_t* length)
{
    if (length) *length = 0;
    if (!record_ || gmSize(record_) < 4) return nullptr;
    // The lock is taken on the first field asked for and kept for the later ones; takeRecord() and
    // dropRecord() undo it.
    if (!image_) image_ = static_cast<const uint8_t*>(gmLock(record_));
    if (!image_) return nullptr;
    uint32_t held;
    memcpy(&held, image_, 4);
    // The image states its own length in its first four bytes. If it claims 500 in a block of 120,
    // the field search is held to 120.
    if (held > gmSize(record_)) held = gmSize(record_);
    const uint8_t* f = rcdGetFieldBlock(image_, held, n);
    if (f && length) memcpy(length, f, 4);
    return f;
}

// The record is unlocked and forgotten here, so the walk will not free it: the caller has to, and
// field() answers null until next() reads another.
GmHandle DbuWalk::takeRecord()
{
    if (image_) gmUnlock(record_);
    image_ = nullptr;
    GmHandle r = record_;
    record_ = nullptr;
    return r;
}

void DbuWalk::entryName(char* out) const
{
    if (!out) return;
    out[0] = '\0';
    if (!olbGetEntryName(hdr_, slot_, out)) out[0] = '\0';
}

GmHandle DbuWalk::takeFormId()
{
    GmHandle f = formId_;
    formId_ = nullptr;
    return f;
}

void DbuWalk::dropRecord()
{
    // image_ is set only while the lock is held, so it tells whether an unlock is due before the
    // block is freed.
    if (image_) gmUnlock(record_);
    image_ = nullptr;
    gmFree(record_);
    record_ = nullptr;
}
