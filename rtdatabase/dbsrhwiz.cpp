// The record search wizard of the record choosers.
#include "rtdatabase/dbsrhwiz.h"
#include "foundation/msg.h"
#include "rtdatabase/srhoptions.h"
#include "store/olb.h"
#include "store/olbint.h"

// Runs a record search and turns its hits, which are slots of the directory, into positions
// counted over the valid entries only. dbsrhWizard calls the search, reads the LibHdr for
// dbsrhSlotsToPositions and returns the result as a new block. Order and repeats of the hits are
// kept: with slots valid, invalid, valid, valid, the hits 3, 0, 1 become 2, 0.
std::vector<int32_t> dbsrhSlotsToPositions(GmHandle hdr, const int32_t* slots, int32_t count)
{
    std::vector<int32_t> out;
    const int32_t total = olbHdrSlots(hdr);
    if (!slots || count <= 0 || total <= 0) return out;
    GmLock<unsigned char> p(hdr);
    if (!p) return out;
    const LibEntry* e = olbEntries(p.get());
    // Each slot's position is the number of valid entries before it.
    std::vector<int32_t> position(static_cast<size_t>(total), -1);
    int32_t valid = 0;
    for (int32_t s = 0; s < total; ++s)
        if (olbEntryIsValid(&e[s])) position[static_cast<size_t>(s)] = valid++;
    for (int32_t i = 0; i < count; ++i)
        if (slots[i] >= 0 && slots[i] < total && position[static_cast<size_t>(slots[i])] >= 0)
            out.push_back(position[static_cast<size_t>(slots[i])]);
    return out;
}

bool dbsrhWizard(HWND page, GmHandle lib, const int32_t* entries, int32_t count, GmHandle* out, int32_t* outCount)
{
    // Set before the first test, so each false answer leaves a null block and a count of 0.
    if (out) *out = nullptr;
    if (outCount) *outCount = 0;
    if (!lib || !out || !outCount) return false;
    GmHandle hits = nullptr;
    int32_t found = 0;
    const int result = srhInSetWithOptions(page, lib, entries, count, &hits, &found);
    if (result == kSrhNotRun) return false;
    if (result == kSrhFailed) {
        gmFree(hits);
        msgError(page, "The database could not be searched.");
        return false;
    }
    std::vector<int32_t> positions;
    // The count is believed only when the block really holds that many integers, since the
    // conversion reads all of them.
    if (hits && found > 0 && gmSize(hits) >= static_cast<uint32_t>(found) * sizeof(int32_t)) {
        GmHandle hdr = olbReadLibHdr(page, lib);
        {
            GmLock<int32_t> h(hits);
            if (h) positions = dbsrhSlotsToPositions(hdr, h.get(), found);
        }
        gmFree(hdr);
    }
    gmFree(hits);
    if (positions.empty()) {
        msgMessage(page, "No records found.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    GmHandle block = gmFromBytes(positions.data(), static_cast<int32_t>(positions.size() * sizeof(int32_t)));
    if (!block) return false;
    *out = block;
    *outCount = static_cast<int32_t>(positions.size());
    return true;
}
