// The record walk of the database utilities: a database opened by path
// alone, one named field looked up in its FormID, then every valid entry of
// its LibHdr visited in slot order with its record read. Records that cannot
// be read are collected and reported in one box when the walk ends.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "foundation/gm.h"

// "Error reading\r\n%s\r\nFunc=%s\r\nFirst Index=%d  NRcds=%d" with the path,
// the function, the first slot of the list and the count; nothing for an
// empty list.
void dbuReportBadRcds(HWND owner, const char* path, const int32_t* slots, int32_t count, const char* func);

class DbuWalk {
public:
    // func names the calling utility in the bad-record box.
    DbuWalk(const char* path, const char* func);
    // Closes the file, frees what is held and reports the bad records.
    ~DbuWalk();
    DbuWalk(const DbuWalk&) = delete;
    DbuWalk& operator=(const DbuWalk&) = delete;

    // Opens the database; false (the error word untouched) when it is not
    // one or cannot be read.
    bool open();
    // Running index and data type of a field of the FormID; -1 for none.
    int16_t findField(const char* name, int16_t* dataType) const;
    // Reads the LibHdr after the FormID; false and 6054 on failure.
    bool loadHdr();
    // Reads the record of the next valid entry; false at the end. An entry
    // whose record cannot be read is listed as bad and passed over.
    bool next();

    // The current record (kept by the walk), its slot and file offset.
    GmHandle record() const { return record_; }
    int32_t slot() const { return slot_; }
    int32_t offset() const { return offset_; }
    // Field n of the current record and its length; null when the record
    // has no such field (a damaged image has none).
    const uint8_t* field(int32_t n, uint32_t* length);
    // Hands the current record, its entry name (32 bytes) or the FormID over
    // to the caller.
    GmHandle takeRecord();
    void entryName(char* out) const;
    GmHandle takeFormId();
    int32_t modTime() const { return modTime_; }
    const std::vector<int32_t>& badSlots() const { return bad_; }

private:
    void dropRecord();

    const char* path_;
    const char* func_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    uint32_t size_ = 0;
    int32_t left_ = 0;
    int32_t modTime_ = 0;
    GmHandle formId_ = nullptr;
    GmHandle hdr_ = nullptr;
    int32_t slots_ = 0;
    int32_t slot_ = -1;
    int32_t offset_ = 0;
    GmHandle record_ = nullptr;
    const uint8_t* image_ = nullptr;   // the current record, locked
    std::vector<int32_t> bad_;
};
