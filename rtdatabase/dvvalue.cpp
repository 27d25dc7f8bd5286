// A DataView cell's value: read from the selected record, copied to the
// clipboard, shown in the object viewer.
#include <cstring>
#include "fillin/fishooks.h"
#include "fillin/valnum.h"
#include "fillin/valobj.h"
#include "foundation/valtext.h"
#include "foundation/wnd.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "model/qzfobj.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/rcdimage.h"
#include "workspace/ovw.h"

namespace {
// Turns the selected cell into a block that can be copied or displayed. dvGetCellObject reads the
// record and returns the field as a block the caller must free; dvCopyCell makes numbers into text
// for the clipboard hook, and dvObjectViewer goes through dvValueToObject to get something to
// show. Choices rest on the 16-bit kind at byte 4 of a block, with -1 for a block too short to
// have one.
int16_t kindOf(GmHandle value)
{
    if (gmSize(value) < static_cast<uint32_t>(kValHeadSize)) return -1;
    GmLock<uint8_t> p(value);
    int16_t kind;
    memcpy(&kind, p.get() + 4, 2);
    return kind;
}

// Relies on the number kinds being consecutive from kValShort to kValState.
bool isNumber(int16_t kind) { return kind >= kValShort && kind <= kValState; }

// A number as the text value of its column's format (a new block).
GmHandle numberText(GmHandle value, int32_t format)
{
    if (kindOf(value) == kValState) {
        GmLock<uint8_t> p(value);
        int16_t v = 0;
        // A block too short to hold the state gives 0.
        if (gmSize(value) >= 8) memcpy(&v, p.get() + kValHeadSize, 2);
        char text[16];
        wsprintfA(text, "%d", v);
        return valSetText(nullptr, text);
    }
    return valFormatToText(value, format);
}
}  // namespace

// Returns null when no row or column is selected or the record cannot be read.
GmHandle dvGetCellObject(HWND view)
{
    const int32_t field = dvColumnField(view, dvGetSelColumn(view));
    if (field < 0 || dvGetSelRow(view) < 0) return nullptr;
    GmHandle image = dvReadSelImage(view, nullptr);
    GmHandle block = image ? rcdFieldCopy(image, field) : nullptr;
    gmFree(image);
    if (!block) return nullptr;
    // Numbers and texts stay value blocks; objects come into memory layout.
    const int16_t kind = kindOf(block);
    if (isNumber(kind) || kind == kValText || kind == kValEmpty || kind == kObtReportData) return block;
    GmHandle obj = obFromFileRecord(block);
    gmFree(block);
    return obj;
}

// value stays the caller's and the result is a separate block, which is why objects are
// duplicated. Kinds not listed give null.
GmHandle dvValueToObject(GmHandle value, int32_t format)
{
    const int16_t kind = kindOf(value);
    if (isNumber(kind)) {
        GmHandle text = numberText(value, format);
        GmHandle obj = text ? valToTextObject(text, nullptr, nullptr, nullptr) : nullptr;
        gmFree(text);
        return obj;
    }
    switch (kind) {
    case kValText: return valToTextObject(value, nullptr, nullptr, nullptr);
    case kObtKnown88: return obUnpackTagged(value);
    case kObtText:
    case kObtBitmap:
    case kObtImage: return gmDup(value);
    default: return nullptr;
    }
}

int dvCopyCell(HWND view)
{
    const int32_t column = dvGetSelColumn(view);
    GmHandle value = dvGetCellObject(view);
    if (!value) return 0;
    const int32_t format = dvColumnFormat(view, column);
    if (isNumber(kindOf(value))) {
        GmHandle text = numberText(value, format);
        gmFree(value);
        // The number block is replaced by its text, so the single gmFree below fits both cases.
        value = text;
    }
    const bool done = value && fisHooks().rwsCopyFieldValue(view, value, format);
    gmFree(value);
    return done ? 1 : 0;
}

int dvObjectViewer(HWND view)
{
    // A viewer that is already open counts as success.
    if (FindWindowA(kOvwClass, "Object Viewer")) return 1;
    GmHandle value = dvGetCellObject(view);
    GmHandle obj = value ? dvValueToObject(value, dvColumnFormat(view, dvGetSelColumn(view))) : nullptr;
    gmFree(value);
    RECT r = {0, 0, 300, 200};
    wndPlaceBeside(view, &r, 0);
    HWND viewer = ovwOpen(view, obj, r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Once the window exists obj is left to it; only a failed open frees it here.
    if (!viewer) gmFree(obj);
    return viewer ? 1 : 0;
}
