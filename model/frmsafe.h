// The safe setting of a form: both special options on (the form's special
// options block, resource 0x40000, made when missing) and the form kept out
// of the recent-file list (option 0x4000).
#pragma once
#include <cstddef>
#include "foundation/gm.h"
#include "model/frm.h"

static_assert(offsetof(SpecialOptions, length) == 0, "special options size at 0");
static_assert(offsetof(SpecialOptions, zero4) == 4, "special options zero at 4");
static_assert(offsetof(SpecialOptions, zero12) == 12, "special options tail at 12");

// A new 32-byte special options block with the flags.
GmHandle frmNewSpecial(int32_t flags);
// Sets both special flags and option 0x4000; answers the form (its block
// may move), none when the block could not be stored (the form unchanged).
GmHandle frmMakeSafe(GmHandle form);
