// The text and bounds of 3-D text objects (type 39): the text is the key-1
// entry of the type data (richtext/tx3d.h); the forwarders keep one body
// each there, the bounds are derived here from text, font and depth.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "richtext/tx3d.h"

// The text (key 1) of held bytes of type data, or none.
inline const char* t3GetText(const Tx3dData* d, int32_t held) { return tx3dGetText(d, held); }
// Sets, replaces or (length 0) removes the key's entry of a type-data copy;
// none when the copy's entries are damaged or memory ran out.
inline GmHandle t3SetKey(GmHandle copy, uint32_t key, const void* value, int32_t n)
{
    return tx3dSetTagged(copy, key, value, n);
}
// New block (the caller frees it) holding a copy of the object's type data.
inline GmHandle t3CopyData(GmHandle obj) { return tx3dCopyData(obj); }
inline GmHandle t3ReplaceData(GmHandle obj, GmHandle data) { return tx3dStoreData(obj, data); }
inline GmHandle t3SetText(GmHandle obj, const char* text) { return tx3dSetText(obj, text); }
// The absolute font height divided by 8.
inline int32_t t3Margin(const Tx3dData* d) { return tx3dMargin(d); }

// The text measured in the object's font on the screen, grown by the depth
// offsets (a negative vertical offset moves the top edge down), grown by
// the margin on every side and centred on the object's centre. 0 and *out
// unchanged when the object has no text.
int t3TextBounds(GmHandle obj, PageRect* out);
// The same rule on a measured extent (from 0, 0), for callers that measured.
void t3GrowExtent(PageRect* extent, int32_t dx, int32_t dy, int32_t margin, PagePoint centre);
