// The hand-over of data to another open form: one field's value into the
// field of the same reference there, or the whole current record imported
// there through a record transfer packet.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct PuntPacket {
    int32_t size;     // 14
    int16_t kind;     // 0
    GmHandle name;    // the target field's reference, owned
    GmHandle value;   // the value block, owned
};
#pragma pack(pop)
static_assert(sizeof(PuntPacket) == 14, "hand-over packet is 14 bytes");
static_assert(offsetof(PuntPacket, name) == 6, "name after the kind");
static_assert(offsetof(PuntPacket, value) == 10, "value after the name");

// A packet of a copy of the name and the value (taken over).
PuntPacket puntNewPacket(const char* field, GmHandle value);
// Frees the name and the value and clears them.
void puntFreePacket(PuntPacket* packet);
// Sets the target's field named by the packet to a copy of its value; with
// refresh, an open edit of that box shows it at once. The packet's contents
// are freed in every case; true when the field was set.
bool puntSetField(HWND page, PuntPacket* packet, HWND target, bool refresh);
// Imports the image (the caller's) into the target through a record
// transfer of the page's FormID; the target's import result, 0 when nothing
// was taken. A taken record repaints the whole target.
int puntSendRecord(HWND page, GmHandle image, HWND target, bool focus);
