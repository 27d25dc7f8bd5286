// Entry references (object type 116): page objects that show the value of a
// named field, usually one of an earlier page. While a form is filled in,
// each reference is bound to the input box of its field, and the page's
// drawing draws that box's current value in the reference's rectangle with
// the reference's own font, alignment, frame and colours.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

enum : int32_t { kRefDataBytes = 108 };

#pragma pack(push, 1)
// One bound reference of a page, in its page's table entry.
struct RefEntry {
    int16_t page;                     // page of the referenced box
    int16_t box;                      // its index on that page
    int32_t rect[4];                  // the reference object's rectangle
    int32_t colours[3];               // its three colours
    unsigned char data[kRefDataBytes];   // the first 108 bytes of its type data
    int16_t extra;                    // the int16 at type-data offset 108
};
#pragma pack(pop)
static_assert(sizeof(RefEntry) == 142, "reference entry is 142 bytes");
static_assert(offsetof(RefEntry, rect) == 4, "reference rectangle");
static_assert(offsetof(RefEntry, colours) == 20, "reference colours");
static_assert(offsetof(RefEntry, data) == 32, "reference data");
static_assert(offsetof(RefEntry, extra) == 140, "reference extra word");

// The list of the page's bound references (page index i; the field maps of
// pages 0 to i in the table are searched in page order) and its count;
// none when the page has none. A bound reference marks its box as shown by
// references.
GmHandle refBuildList(HWND w, GmHandle table, GmHandle page, int16_t i, int16_t* count);
// Draws every bound reference that meets the clip (none: all).
void refDrawAll(HWND w, HDC dc, GmHandle list, int16_t count, const PageRect* clip);
// One drawable object per bound reference, linked into a list; its first
// object (the caller's).
GmHandle refMakeObjects(HWND w, GmHandle list, int16_t count);
// The drawable object showing the box's value in the reference's place
// (the caller's); none when the box has no value.
GmHandle refMakeObject(HWND w, const InputBoxRec* box, const int32_t rect[4], const int32_t colours[3],
                       const unsigned char* data, int16_t extra);
// Repaints every reference of the list whose box index is n.
void refInvalidate(HWND w, GmHandle list, int16_t count, int16_t n);
