// A field's linked database: the reference the box keeps, the key list read
// from the database with its FormID and the file's stat mode noted with
// them, and the field's options for looking its value up.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// The head of a linked box's key values: the linked file's stat mode when
// the link was read, the file time the key data came with; the linked
// database's FormID follows.
#pragma pack(push, 1)
struct IbLinkRead {
    uint32_t statMode;
    int32_t stamp;
};
#pragma pack(pop)
static_assert(sizeof(IbLinkRead) == 8, "link read head is 8 bytes");

// Links the box to its field's database (property 0x1000000): the box
// keeps the reference as the field names it (a database, or a database
// token *.tkn that names one) and reads the key data; true when set up.
bool ibInitLinkedDb(HWND w, InputBoxRec* box);
// Frees the box's key values and list; with a linked database whose file
// exists, reads the key list, the FormID and the file's stat mode again. A
// missing file goes to the error report; false then.
bool ibMakeLinkKeys(HWND w, InputBoxRec* box);
bool ibReloadLink(HWND w, InputBoxRec* box);
// The full path of the linked database (a token resolved), a new block;
// none without a link.
GmHandle ibLinkPath(HWND w, const InputBoxRec* box);
// The stat mode noted with the link; 0 when none was read.
uint32_t ibLinkStatMode(const InputBoxRec* box);
// A copy of the linked FormID, a new block; none when none was read.
GmHandle ibLinkFormId(const InputBoxRec* box);

// Link options of the field's flag word.
enum : int32_t { kIbLinkLookUp = 0x1000000, kIbLinkKeepOnMiss = 0x2000000, kIbLinkMustMatch = 0x800, kIbLinkPick = 0x20 };
// The look-up bit (0x1000000) of box's field; *clearOnMiss is 1 when 0x2000000
// is clear, *mustMatch the 0x800 bit (either may be null).
int32_t ibLinkOptions(const InputBoxRec* box, int* clearOnMiss, int* mustMatch);
// The 0x20 bit of the field's flag word (the runtime's linked-record picker).
int32_t ibLinkPickOption(const InputBoxRec* box);
