// The checked walk over the entries of a form database definition, shared by
// its accessors.
#pragma once
#include "formlogic/fdb.h"

// Positions the walk on the first entry of the blocks starting at `start` in
// [base, base + end); false when there is none or the bytes are damaged (see
// it->damaged).
bool fdbWalkStart(FormDbIter* it, const uint8_t* base, uint32_t start, uint32_t end,
                  int16_t blocks);
// Moves to the next entry; false after the last one or on damage.
bool fdbWalkNext(FormDbIter* it);
const char* fdbWalkName(const FormDbIter* it);
int16_t fdbWalkType(const FormDbIter* it);
FormDbTypeInfo fdbWalkTypeInfo(const FormDbIter* it);

// A FormID locked for one accessor: `ok` when it is present and sound.
class FdbAccess {
public:
    explicit FdbAccess(GmHandle formId);
    ~FdbAccess();
    FdbAccess(const FdbAccess&) = delete;
    FdbAccess& operator=(const FdbAccess&) = delete;
    bool ok() const { return ok_; }
    const uint8_t* bytes() const { return p_; }
    uint32_t total() const { return total_; }
    int16_t blocks() const { return blocks_; }
    // Starts a walk over all entries; false when there are none.
    bool start(FormDbIter* it) const;
private:
    GmHandle h_;
    const uint8_t* p_;
    uint32_t total_;
    int16_t blocks_;
    bool ok_;
};

// Copies a name cut to 31 characters into out (32 bytes).
void fdbCopyName(char* out, const char* name);
