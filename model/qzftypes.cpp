// The file layouts of the types whose data differs between memory and file:
// fields, 3D text, buttons, check boxes, counters, entry references,
// calendars, texts and pages. Offsets are from the start of the type data.
#include "model/qzfmap.h"
#include "model/objtypes.h"
#include "model/obj.h"
#include "model/pg.h"
#include "foundation/msg.h"
#include "model/obkind.h"
#include "model/obfill.h"
#include <cstring>

namespace {
#define COUNT(a) static_cast<int>(sizeof(a) / sizeof((a)[0]))

int64_t nonNegative(int64_t v) { return v < 0 ? -1 : v; }

// Entry, list and equation fields: a 100-byte block in memory, 128 in the
// file, then the field's data (int16 count at memory +86, file +90).
const QzfMapItem kField[] = {
    {0, 0, kMapConst16, 1}, {2, 2, kMapBytes, 10}, {12, 12, kMap32, 0}, {16, 16, kMapFont, 0},
    {66, 76, kMap32, 0}, {70, 0, kMap16, 0}, {84, 80, kMap32, 0}, {88, 84, kMap16, 0},
    {90, 86, kMap16, 0}, {92, 88, kMap32, 0}, {100, 96, kMap32, 0}, {104, 94, kMap16, 0},
};
int64_t fieldNeed(const uint8_t* d, bool file) { return nonNegative(qzfGet16(d + (file ? 90 : 86))); }

const QzfMapItem k3DText[] = {
    {0, 0, kMap32Less, 6}, {4, 4, kMap16, 0}, {6, 6, kMapBytes, 24}, {30, 30, kMapFont, 0},
    {80, 90, kMap32, 0}, {84, 94, kMap32, 0}, {88, 98, kMap32, 0}, {96, 102, kMapBytes, 24},
};
int64_t text3DNeed(const uint8_t* d, bool file) { return nonNegative(qzfGet32(d + (file ? 116 : 122))); }

const QzfMapItem kButton[] = {
    {0, 4, kMap16, 0}, {82, 6, kMap16, 0}, {6, 8, kMapFont, 0}, {84, 68, kMap16, 0},
    {74, 70, kMap16, 0}, {76, 72, kMap16, 0}, {78, 74, kMap32, 0}, {92, 78, kMap32, 0},
    {96, 82, kMap16, 0}, {98, 84, kMap16, 0},
};
int64_t buttonNeed(const uint8_t* d, bool file) { return nonNegative(qzfGet16(d + (file ? 98 : 84))); }
void buttonAfterRead(uint8_t*, uint8_t* m, const uint8_t*)
{
    qzfPut32(m, qzfGet16(m + 84) + 86);
    qzfPut16(m + 68, 9);
}

// Check boxes, radio buttons and group boxes.
const QzfMapItem kCheck[] = {
    {0, 0, kMap16, 0}, {2, 2, kMap16, 0}, {4, 4, kMapFont, 0}, {54, 64, kMap16, 0},
    {56, 66, kMap32, 0}, {60, 70, kMap16, 0}, {62, 72, kMap16, 0}, {64, 74, kMap16, 0},
};
int64_t checkNeed(const uint8_t* d, bool file)
{
    int64_t a = qzfGet16(d + 2), b = qzfGet16(d + (file ? 62 : 72));
    return a < 0 || b < 0 ? -1 : a + b;
}

const QzfMapItem kCounter[] = {
    {0, 0, kMap32Less, 10}, {4, 4, kMapBytes, 8}, {12, 12, kMap32, 0}, {16, 24, kMap32, 0},
    {20, 16, kMap32, 0}, {24, 20, kMap32, 0}, {28, 28, kMap32, 0}, {32, 32, kMapFont, 0},
    {82, 92, kMap32, 0}, {86, 96, kMap32, 0}, {90, 100, kMap32, 0},
};
int64_t counterNeed(const uint8_t* d, bool file) { return nonNegative(qzfGet32(d + (file ? 90 : 100))); }

// Entry references: the referenced name follows the fixed part.
const QzfMapItem kEntryRef[] = {
    {0, 0, kMap32Less, 10}, {4, 4, kMap16, 0}, {6, 6, kMap16, 0}, {8, 8, kMap16, 0},
    {10, 10, kMap32, 0}, {14, 14, kMap32, 0}, {18, 18, kMapFont, 0},
};

const QzfMapItem kCalendar[] = {
    {0, 0, kMapConst32, 332}, {4, 4, kMapConst16, kObtCalendar}, {6, 6, kMapBytes, 10},
    {16, 16, kMap8, 0}, {17, 17, kMap8, 0}, {18, 18, kMap16, 0}, {20, 20, kMap32, 0},
    {24, 24, kMapFont, 0}, {74, 84, kMap16, 0}, {76, 86, kMap16, 0}, {78, 88, kMap32, 0},
    {82, 92, kMapFont, 0}, {132, 152, kMap16, 0}, {134, 154, kMap8, 0}, {135, 155, kMap8, 0},
    {136, 156, kMapFont, 0}, {186, 216, kMap16, 0}, {188, 218, kMap16, 0}, {190, 220, kMapFont, 0},
    {240, 280, kMap32, 0}, {244, 284, kMap16, 0}, {246, 286, kMap16, 0}, {248, 288, kMap32, 0},
    {252, 292, kMap32, 0}, {256, 296, kMap16, 0}, {258, 298, kMap8, 0}, {260, 306, kMap16, 0},
};
int64_t calendarNeed(const uint8_t* d, bool file) { return nonNegative(qzfGet16(d + (file ? 246 : 286))); }
// Calendars from before the version word (version 0) kept "no fill" as an
// option bit; it becomes the object's fill kind.
void calUpgrade(uint8_t* rec, uint8_t* m)
{
    if (qzfGet16(m + 306) != 0) return;
    int16_t style = qzfGet16(m + 86);
    rec[offsetof(ObjRec, fillKind)] = (style & 0x10) ? kFillNone : kFillSolid;
    qzfPut16(m + 86, style & ~0x10);
}
void calendarAfterRead(uint8_t* rec, uint8_t* m, const uint8_t*)
{
    qzfPut32(m, 308);
    qzfPut16(m + 4, kObtCalendar);
    // The month indexes the month names: a damaged one is brought into 0-11.
    const int16_t month = qzfGet16(m + 8);
    if (month < 0 || month > 11) qzfPut16(m + 8, month < 0 ? 0 : 11);
    calUpgrade(rec, m);
}

// Texts: two int32, then the format block (122 bytes in memory, 110 in the
// file), the tab stops and the rich text.
const QzfMapItem kText[] = {
    {0, 0, kMap32, 0}, {4, 4, kMap32, 0}, {8, 8, kMapFont, 0},
    {58, 68, kMap32, 0}, {62, 72, kMap16, 0}, {64, 74, kMap8, 0}, {65, 75, kMap8, 0},
    {66, 76, kMap16, 0}, {68, 78, kMap32, 0}, {72, 82, kMap8, 0}, {73, 83, kMap8, 0},
    {74, 84, kMap32, 0}, {78, 88, kMap32, 0}, {82, 92, kMap32, 0}, {86, 96, kMap16, 0},
    {88, 98, kMap16, 0}, {90, 100, kMap16, 0}, {92, 102, kMap16, 0}, {94, 104, kMap32, 0},
    {98, 108, kMap32, 0}, {102, 112, kMap16, 0}, {104, 114, kMap16, 0}, {106, 116, kMap16, 0},
    {108, 118, kMap16, 0},
};
int64_t textNeed(const uint8_t* d, bool file)
{
    int64_t tabs = qzfGet32(d + (file ? 74 : 84)), rich = qzfGet32(d + (file ? 82 : 92));
    return tabs < 0 || rich < 0 ? -1 : 4 * tabs + rich;
}
// A format with flag 0x800 keeps only the alignment bits that still exist
// and takes the one that replaced the flag.
void textAlignment(uint8_t* m)
{
    if (qzfGet32(m + 68) & 0x800) qzfPut16(m + 72, (qzfGet16(m + 72) & 0x103) | 0x2);
}
// Text from a file is taken only when it ends with its NUL where its length
// says and is well-formed rich text; otherwise the object keeps an empty text
// (its frame and format survive) and the reader reports it.
void textCheck(uint8_t* rec, uint8_t* m)
{
    const int32_t tabs = qzfGet32(m + 84), len = qzfGet32(m + 92);
    if (len <= 0) return;
    const char* text = reinterpret_cast<const char*>(m + 130 + 4 * int64_t(tabs));
    // The text's own codes are checked by its kind; without one a text
    // closed by its NUL passes.
    auto check = obKindSlot(kObtText, &ObKindOps::checkText);
    if (text[len - 1] == 0 && (!check || check(text, len) == len - 1)) return;
    qzfPut32(m + 92, 0);
    qzfPut32(rec, static_cast<int32_t>(kObHeaderSize + rec[7] + 130 + 4 * int64_t(tabs)));
    msgError(nullptr, "Reading object failed");
}
void textAfterRead(uint8_t* rec, uint8_t* m, const uint8_t*)
{
    textAlignment(m);
    textCheck(rec, m);
}

// Notes: their first 130 bytes are laid out as a text's (the border style
// is the second half of the second int32), then 8 bytes, then the rich text
// whose length with its NUL the format holds (memory +92, file +82). The
// format's tab count is not used by notes and passes as it is.
const QzfMapItem kNote[] = {
    {0, 0, kMap32, 0}, {4, 4, kMap32, 0}, {8, 8, kMapFont, 0},
    {58, 68, kMap32, 0}, {62, 72, kMap16, 0}, {64, 74, kMap8, 0}, {65, 75, kMap8, 0},
    {66, 76, kMap16, 0}, {68, 78, kMap32, 0}, {72, 82, kMap8, 0}, {73, 83, kMap8, 0},
    {74, 84, kMap32, 0}, {78, 88, kMap32, 0}, {82, 92, kMap32, 0}, {86, 96, kMap16, 0},
    {88, 98, kMap16, 0}, {90, 100, kMap16, 0}, {92, 102, kMap16, 0}, {94, 104, kMap32, 0},
    {98, 108, kMap32, 0}, {102, 112, kMap16, 0}, {104, 114, kMap16, 0}, {106, 116, kMap16, 0},
    {108, 118, kMap16, 0}, {118, 130, kMapBytes, 8},
};
int64_t noteNeed(const uint8_t* d, bool file) { return nonNegative(qzfGet32(d + (file ? 82 : 92))); }
// As a text's: a note's text that does not end with its NUL where its length
// says, or is no well-formed rich text, is dropped; the note keeps its box.
void noteAfterRead(uint8_t* rec, uint8_t* m, const uint8_t*)
{
    const int32_t len = qzfGet32(m + 92);
    if (len <= 0) return;
    const char* text = reinterpret_cast<const char*>(m + 138);
    auto check = obKindSlot(kObtText, &ObKindOps::checkText);
    if (text[len - 1] == 0 && (!check || check(text, len) == len - 1)) return;
    qzfPut32(m + 92, 0);
    qzfPut32(rec, static_cast<int32_t>(kObHeaderSize + rec[7] + 138));
    msgError(nullptr, "Reading object failed");
}

// The old text layout (read only): a 68-byte format block.
const QzfMapItem kOldText[] = {
    {0, 0, kMap32, 0}, {4, 4, kMap32, 0}, {8, 8, kMapFont, 0}, {58, 68, kMap32, 0},
    {62, 72, kMap16, 0}, {64, 74, kMap8, 0}, {72, 75, kMap8, 0}, {74, 82, kMap8, 0},
    {75, 83, kMap8, 0}, {65, 84, kMap8Lo32, 0}, {66, 88, kMap16Lo32S, 0}, {68, 76, kMap16, 0},
    {70, 92, kMap16Lo32U, 0},
};
int64_t oldTextNeed(const uint8_t* d, bool) { return 4 * int64_t(d[65]) + static_cast<uint16_t>(qzfGet16(d + 70)); }

// The page map below names page-data offsets; these are the ones whose
// meaning the reader and writer rely on.
static_assert(sizeof(PageData) == 408, "page data");
static_assert(offsetof(PageData, importOption) == 45, "page byte 45");
static_assert(offsetof(PageData, layers) == 46, "layer state is not in the record");
static_assert(offsetof(PageData, fieldProps) == 260, "field block at 260");
static_assert(offsetof(PageData, objCount) == 360, "object count");
static_assert(offsetof(PageData, blockFlags) == 366, "block flags");
static_assert(offsetof(PageData, res) + offsetof(TagListHead, bytes) == 382, "resource bytes");
static_assert(offsetof(PageData, firstObj) == 384, "handles from 384 are not stored");
static_assert(offsetof(PageData, dataFieldCount) == 400, "int16 at 400");

// Pages: 408 bytes in memory, 376 in the file, then the page resources
// (int16 byte count at memory +382, file +346). The block at memory +260 is
// the field block's first 108 file bytes at file +188.
const QzfMapItem kPage[] = {
    {0, 0, kMap16, 0}, {2, 2, kMap8, 0}, {3, 3, kMap8, 0}, {6, 4, kMap16, 0},
    {8, 6, kMapBytes, 24}, {32, 30, kMap16, 0}, {34, 32, kMap32, 0}, {38, 36, kMap16, 0},
    {40, 38, kMap16, 0}, {42, 40, kMap16, 0}, {44, 42, kMap16, 0}, {46, 44, kMap16From8, 0},
    {48, 66, kMapBytes, 24}, {72, 90, kMapBytes, 40}, {112, 130, kMap32, 0}, {116, 134, kMap32, 0},
    {120, 138, kMapFont, 0}, {170, 198, kMap32, 0}, {174, 202, kMap16, 0}, {176, 204, kMap8, 0},
    {177, 214, kMap8Lo32, 0}, {178, 218, kMap16Lo32S, 0}, {180, 206, kMap16, 0},
    {182, 222, kMap16Lo32U, 0}, {184, 205, kMap8, 0}, {186, 212, kMap8, 0}, {187, 213, kMap8, 0},
    {188, 0, kMapConst16, 1}, {190, 262, kMapBytes, 10}, {200, 272, kMap32, 0},
    {204, 276, kMapFont, 0}, {254, 336, kMap32, 0}, {258, 260, kMap16, 0}, {272, 340, kMap32, 0},
    {276, 344, kMap16, 0}, {278, 346, kMap16, 0}, {280, 348, kMap32, 0}, {288, 356, kMap32, 0},
    {292, 354, kMap16, 0}, {316, 360, kMap16, 0}, {318, 362, kMap32, 0}, {324, 45, kMap8, 0},
    {330, 366, kMap32, 0}, {334, 370, kMap16, 0}, {336, 372, kMap32, 0}, {340, 376, kMap32, 0},
    {344, 380, kMap16, 0}, {346, 382, kMap16, 0}, {370, 400, kMap16, 0}, {374, 406, kMap16, 0},
};
int64_t pageNeed(const uint8_t* d, bool file) { return nonNegative(qzfGet16(d + (file ? 346 : 382))); }
// A page background gradient stored without a kind reads as the default
// circular one.
void pageAfterRead(uint8_t*, uint8_t* m, const uint8_t*)
{
    FillGradient g;
    memcpy(&g, m + offsetof(PageData, gradient), sizeof g);
    obGradInit(&g);
    memcpy(m + offsetof(PageData, gradient), &g, sizeof g);
}

const QzfShape kFieldShape = {128, 100, kField, COUNT(kField), fieldNeed, nullptr, nullptr};
const QzfShape k3DTextShape = {120, 126, k3DText, COUNT(k3DText), text3DNeed, nullptr, nullptr};
const QzfShape kButtonShape = {100, 86, kButton, COUNT(kButton), buttonNeed, nullptr, buttonAfterRead};
const QzfShape kCheckShape = {70, 80, kCheck, COUNT(kCheck), checkNeed, nullptr, nullptr};
const QzfShape kCounterShape = {94, 104, kCounter, COUNT(kCounter), counterNeed, nullptr, nullptr};
const QzfShape kEntryRefShape = {68, 78, kEntryRef, COUNT(kEntryRef), nullptr, nullptr, nullptr};
const QzfShape kCalendarShape = {332, 308, kCalendar, COUNT(kCalendar), calendarNeed, nullptr,
                                 calendarAfterRead};
const QzfShape kTextShape = {118, 130, kText, COUNT(kText), textNeed, nullptr, textAfterRead};
const QzfShape kOldTextShape = {76, 130, kOldText, COUNT(kOldText), oldTextNeed, nullptr, textAfterRead};
const QzfShape kNoteShape = {126, 138, kNote, COUNT(kNote), noteNeed, nullptr, noteAfterRead};
const QzfShape kPageShape = {376, 408, kPage, COUNT(kPage), pageNeed, nullptr, pageAfterRead};
}  // namespace

const QzfShape* qzfShapeOf(int16_t type, bool reading)
{
    switch (type) {
    case kObtEntry: case kObtListField: case kObtEquationField: case kObtSimpleField:
        return &kFieldShape;
    case kObt3DText: return &k3DTextShape;
    case kObtButton: return &kButtonShape;
    case kObtCheckbox: case kObtRadioButton: case kObtGroupBox: return &kCheckShape;
    case kObtCounter: return &kCounterShape;
    case kObtEntryReference: return &kEntryRefShape;
    case kObtCalendar: return &kCalendarShape;
    case kObtText: return reading ? &kOldTextShape : &kTextShape;
    case kObtKnown90: return reading ? &kTextShape : nullptr;
    case kObtPage: return &kPageShape;
    case kObtNote: return &kNoteShape;
    default: return nullptr;
    }
}

#undef COUNT
