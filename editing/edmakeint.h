// Inside the new-object factory: what one call knows while it completes a
// record, and the completions of the kind groups kept in files of their own.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"
#include "richtext/txformat.h"

struct EdMakeCtx {
    HWND ws = nullptr;          // the active page view; none outside one
    GmHandle h = nullptr;       // the record being completed
    int16_t kind = 0;           // as asked (-40 for vertical text)
    PagePoint first = {};       // the first two points after the kind's geometry
    PagePoint second = {};
    PageRect rect = {};         // bounding rectangle of the points
    TxFormat textFormat = {};   // the page's default text format
    unsigned char fieldRec[100] = {};
};

// How a completion ended.
enum class EdDone { Ok, Failed, Cancelled };

// Adds n zeroed bytes at the end of the record's length; the offset of the
// first, -1 when memory runs out (the record then as it was).
int32_t edGrow(GmHandle h, int32_t n);
// The default font of the page (the text format's).
const LOGFONTA& edDefaultFont(const EdMakeCtx& c);
// Names the record with the next automatic name of its kind; false when
// the name could not be stored.
bool edApplyAutoName(const EdMakeCtx& c, bool (*next)(HWND, GmHandle, char*));

// Text objects (40) and vertical texts (-40).
EdDone edMakeText(EdMakeCtx& c);
// Entry, list and equation fields, buttons, check boxes, radio buttons,
// group boxes, calendars and labels.
EdDone edMakeFormObj(EdMakeCtx& c);
