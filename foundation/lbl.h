// Label layout records: a sheet cut into a grid of equal labels, kept in a
// display unit of the user's choice (LabelLayoutRec, also stored whole as a
// page resource) and converted to page units (LabelSheetLayout, twips)
// wherever it is drawn or printed.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

enum {
    kLblRecSize = 178,
    kLblMaxCount = 100,      // columns and rows lie in 1 .. 100
    kLblMakerMax = 63,       // characters, so the NUL stays in its field
    kLblTypeMax = 29,        // characters, so the NUL stays clear of the int16 at 176
    kLblUnitInches = 3,
};

#pragma pack(push, 2)
struct LabelLayoutRec {
    int32_t length;          // 178
    int16_t zero1;
    int16_t unit;            // DisplayUnit of the values below; 0 = no layout yet
    double sideMargin;       // left, and the same on the right
    double topMargin;
    double labelWidth;
    double labelHeight;
    double pitchX;           // left edge of one label to the next
    double pitchY;
    int32_t columns;
    int32_t rows;
    int16_t orientation;     // 2 landscape (x and y values exchanged), else portrait
    int16_t options;         // bit 0: the page is the entire sheet
    char zero2[14];
    char maker[64];          // section of the label listing
    // The type name is listed as 32 bytes at 146, which would run into the
    // int16 at 176; only 30 bytes (29 characters and the NUL) are its own.
    char type[30];           // name within the section
    int16_t zero3;
};

struct LabelSheetLayout {
    int32_t sideMargin;
    int32_t topMargin;
    int32_t labelWidth;
    int32_t labelHeight;
    int32_t pitchX;
    int32_t pitchY;
    int32_t columns;
    int32_t rows;
    char spare[2];
};
#pragma pack(pop)

static_assert(sizeof(LabelLayoutRec) == 178, "label layout record is 178 bytes");
static_assert(offsetof(LabelLayoutRec, unit) == 6, "unit at 6");
static_assert(offsetof(LabelLayoutRec, sideMargin) == 8, "side margin at 8");
static_assert(offsetof(LabelLayoutRec, pitchY) == 48, "pitch y at 48");
static_assert(offsetof(LabelLayoutRec, columns) == 56, "columns at 56");
static_assert(offsetof(LabelLayoutRec, rows) == 60, "rows at 60");
static_assert(offsetof(LabelLayoutRec, orientation) == 64, "orientation at 64");
static_assert(offsetof(LabelLayoutRec, options) == 66, "options at 66");
static_assert(offsetof(LabelLayoutRec, maker) == 82, "maker at 82");
static_assert(offsetof(LabelLayoutRec, type) == 146, "type at 146");
static_assert(offsetof(LabelLayoutRec, zero3) == 176, "last int16 at 176");
static_assert(sizeof(LabelSheetLayout) == 34, "page-unit label layout is 34 bytes");

// A length in one display unit converted to another, through centimetres;
// the same unit gives the value back unchanged. Units other than 2 (page
// units), 4 (feet), 5 (metres) and 6 (centimetres) count as inches.
double unConvert(double value, int from, int to);

// Exchanges every x value with its y value (margins, sizes, pitches,
// columns and rows).
void lblSwapXY(LabelLayoutRec* rec);
// The record in page units; columns and rows are brought into 1 .. 100.
// The spare bytes are left as they were.
void lblLayoutToPage(LabelSheetLayout* out, const LabelLayoutRec* rec);
// Pitch 0 becomes the label size; columns and rows are brought into 1 .. 100.
void lblFillDefaults(LabelSheetLayout* layout);
void lblSheetExtents(const LabelSheetLayout* layout, int32_t* width, int32_t* height);
// The same sum on the record's values, in its unit.
void lblSheetSize(const LabelLayoutRec* rec, double* width, double* height);
void lblSheetSizePage(const LabelLayoutRec* rec, int32_t* width, int32_t* height);
// False when the cell lies outside the grid.
bool lblGetCellRect(const LabelSheetLayout* layout, int32_t column, int32_t row, RECT* rect);

// Writes maker and type, cut to kLblMakerMax and kLblTypeMax characters.
void lblSetNames(LabelLayoutRec* rec, const char* maker, const char* type);
// Checks a record read from outside: its size and length word, columns and
// rows in 0 (no layout yet) .. 100, names terminated within their limits.
bool lblIsValid(const void* p, int32_t n);

// Label listing lines and dialogs.
// Reads "maker name::spec" or a bare spec: unit, side and top margin, label
// width and height, pitch x and y, columns, rows, separated by commas and/or
// blanks. The length word becomes 178; with other than nine values, or
// columns or rows outside 0 .. 100, the 58 bytes from the unit to the rows
// are zeroed and the answer is false. Maker and type stay as they were.
bool lblParse(LabelLayoutRec* rec, const char* text);
// The label listing "~labspec.dat" in the user home folder (kFlPathMax bytes).
bool lblSpecFile(char* out);
// "LABSEL": picks a label type from the listing (none or "" for the user's
// own); true on OK with the record replaced.
bool lblChooseDialog(HWND owner, const char* listing, LabelLayoutRec* rec);
// The label sheet choice of "LABSEL" (controls 110 .. 121 and the preview
// 200) inside a page of the caller's, such as a wizard page: Init fills it
// from the listing and the record (kept by the caller while the page
// lives), Message takes the page's combo notices and the preview's drawing
// (true when taken), Check takes the chosen sheet into the record (false
// after "You must select a label or select the Cancel button."), End frees
// the state.
bool lblSheetChoiceInit(HWND dlg, const char* listing, LabelLayoutRec* rec);
bool lblSheetChoiceMessage(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
bool lblSheetChoiceCheck(HWND dlg);
void lblSheetChoiceEnd(HWND dlg);
// "LABELLAYOUT": edits the record; true on OK; on Cancel the record is as it was.
bool lblLayoutDialog(HWND owner, LabelLayoutRec* rec);
// Reads the layout editor's fields over a copy of the record; false with the
// refused control's id when a value is no number or a pitch is smaller than
// its label (the record then unchanged).
bool lblLayoutRead(HWND dlg, LabelLayoutRec* rec, int* refused);
void lblShowLayout(HWND dlg, const LabelLayoutRec* rec);
void lblClearFields(HWND dlg);
// Previews of an owner-drawn control: the record's sheet, or a page-unit layout.
void lblDrawSample(HWND dlg, const DRAWITEMSTRUCT* item, const LabelLayoutRec* rec);
void lblDrawSheet(HWND dlg, const DRAWITEMSTRUCT* item, const LabelSheetLayout* layout);

// "PageOptions" of a print job: a single label or the entire sheet (option 2
// of the options word), the label chooser and the layout editor. Changes of
// the layout made through the two buttons stay even after Cancel.
typedef bool (*LblChooseFn)(HWND owner, LabelLayoutRec* rec);
enum { kPgoEntireSheet = 2 };
bool pgoDialog(HWND owner, LblChooseFn choose, LabelLayoutRec* rec, LabelSheetLayout* layout,
               int32_t* options);
