// The record transfer packet: a record travelling to a page window (a
// DataView double click posts it with command 9211; the receiver owns and
// frees it and the image in it).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 4)
struct RcdXfer {
    uint32_t size;        // 48
    GmHandle formId;      // the sender's FormID, borrowed
    GmHandle columns;     // the sender's column list, borrowed; receivers ignore it
    GmHandle image;       // the record image, owned by the packet's holder
    char name[32];        // the record name
};
#pragma pack(pop)
static_assert(sizeof(RcdXfer) == 48, "record transfer packet is 48 bytes");
static_assert(offsetof(RcdXfer, image) == 12, "image handle at 12");
static_assert(offsetof(RcdXfer, name) == 16, "record name at 16");

// A new packet holding the image handle, taken over on success (on failure
// the caller still owns it); the FormID and column list are borrowed.
GmHandle rcdNewXfer(GmHandle formId, GmHandle columns, GmHandle image, const char* name);
// Replaces the packet's image handle (the old one is the caller's).
void rcdXferSetImage(GmHandle xfer, GmHandle image);
// Copies the four values out (name: 32 bytes); false for a block that is
// not a packet.
bool rcdReadXfer(GmHandle xfer, GmHandle* formId, GmHandle* columns, GmHandle* image, char* name);
// Frees a packet and the image it holds.
void rcdFreeXfer(GmHandle xfer);
