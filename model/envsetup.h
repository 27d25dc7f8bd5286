// The set-up file ("~qzsetup" of the design program, "~kzsetup" of the
// runtime) and the records it keeps for the run: the default form header,
// the default page record and the environment record EnvRec.
//
//   0    40   FileHeader: type "QZSETUP", version "4.0", build 0
//   40   f    default form header (packet), 80 bytes + its resource list
//   40+f n    default page record (packet)
//   ...  m    EnvRec (packet), 162 bytes + tagged entries
//   ...       home-page file name (packet), when EnvRec block flag 0x2
// Older files: "3.0" (upgraded on reading), block flag 0x1 with a start-file
// name (moved into the setting "StartFile", never written again).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct EnvRec {
    int32_t length;          // 162 + tagged entries
    int16_t code;            // 1024
    int16_t reserved6;
    uint16_t options;        // option word
    int16_t zoomCode;
    int16_t zoom;            // percent; -1 in a new record
    uint8_t reserved14[2];
    uint8_t maximized;
    uint8_t reserved17;
    uint16_t toolFlags;
    int32_t frame[4];        // left, top, right, bottom
    int32_t reserved36;
    uint8_t reserved40[2];
    int32_t reserved42;
    int16_t lexicon;
    int16_t reserved48;
    int16_t wsStyle;         // -1 custom, 0 white, 1 light grey, 2 grey, 3 blue, 4 black, 5 window
    uint8_t reserved52[10];
    int32_t color62;
    int32_t flagColor;       // colour of runs with the special colour flag
    int32_t color70;
    int32_t reserved74;
    int32_t blockFlags;      // 0x1 start-file block, 0x2 home-page block
    uint8_t reserved82[8];
    int16_t reserved90;
    int16_t fontFlags;
    int16_t jpegFormat;
    int16_t jpegLevel;
    uint8_t fillKind;
    uint8_t reserved99;
    int32_t pageColors[3];   // line, fill, background
    int16_t scrollStyle;
    int32_t reserved114;
    int32_t wsCustom;
    uint8_t reserved122[16];
    int32_t prefBits;        // 0x1 old colour interface, 0x2 smooth text
    uint8_t reserved142[12];
    uint32_t tagMask;
    int16_t tagCount;
    int16_t tagBytes;
};
#pragma pack(pop)
static_assert(sizeof(EnvRec) == 162, "environment record is 162 bytes");
static_assert(offsetof(EnvRec, options) == 8, "option word at 8");
static_assert(offsetof(EnvRec, zoomCode) == 10, "zoom code at 10");
static_assert(offsetof(EnvRec, zoom) == 12, "zoom at 12");
static_assert(offsetof(EnvRec, maximized) == 16, "maximised at 16");
static_assert(offsetof(EnvRec, toolFlags) == 18, "tool flags at 18");
static_assert(offsetof(EnvRec, frame) == 20, "frame at 20");
static_assert(offsetof(EnvRec, lexicon) == 46, "lexicon at 46");
static_assert(offsetof(EnvRec, wsStyle) == 50, "workspace style at 50");
static_assert(offsetof(EnvRec, color62) == 62, "colour at 62");
static_assert(offsetof(EnvRec, flagColor) == 66, "flag colour at 66");
static_assert(offsetof(EnvRec, color70) == 70, "colour at 70");
static_assert(offsetof(EnvRec, blockFlags) == 78, "block flags at 78");
static_assert(offsetof(EnvRec, fontFlags) == 92, "font flags at 92");
static_assert(offsetof(EnvRec, jpegFormat) == 94, "jpeg format at 94");
static_assert(offsetof(EnvRec, jpegLevel) == 96, "jpeg level at 96");
static_assert(offsetof(EnvRec, fillKind) == 98, "fill kind at 98");
static_assert(offsetof(EnvRec, pageColors) == 100, "page colours at 100");
static_assert(offsetof(EnvRec, scrollStyle) == 112, "scroll style at 112");
static_assert(offsetof(EnvRec, wsCustom) == 118, "custom colour at 118");
static_assert(offsetof(EnvRec, prefBits) == 138, "display bits at 138");
static_assert(offsetof(EnvRec, tagMask) == 154, "tag mask at 154");
static_assert(offsetof(EnvRec, tagCount) == 158, "tag count at 158");
static_assert(offsetof(EnvRec, tagBytes) == 160, "tag bytes at 160");

enum {
    kEnvRecSize = 162,
    kEnvRecCode = 1024,
    kEnvTagAuthor = 16,
    kEnvTagPalette = 32,
    kEnvTagPageFont = 64,
    kEnvTagPresFont = 128,
    kEnvFontRecSize = 40,
    // Frame commands of the home page: open a file, open a file at a jump target.
    kEnvCmdOpenFile = 111,
    kEnvCmdOpenJump = 133,
};

// Life cycle.
// Reads the set-up file when there is one and makes each record it lacked;
// false when a record could not be made.
bool envLoadRecords(const char* path);
// Frees the records (the end of the run).
void envFreeRecords();
bool envWriteSetup(HWND frame, const char* path);
bool envReadSetupFile(const char* path);
bool envCheckSetupVersion(const char* version, bool* upgrade);
GmHandle envNewEnvRec();                  // new block
void envDefaultFormHdr(void* out80);
// The setup file's name of this program ("~qzsetup" / "~kzsetup").
const char* envSetupName();

// Records.
// Copies the 80 bytes over the saved form header, which keeps its own
// resource list (none unless the file had one) and a length that fits it.
void envSetDefFormHdr(const void* rec80);
GmHandle envGetDefPageRec();
GmHandle envGetEnvRec();
// The default page's stored image mapping byte (1 screen, 2 printer), 1 when
// it is 0 or there is no page; read from the record, never as an attribute.
int16_t envGetImageMapTarget();
void envSetImageMapTarget(int16_t target);
void envGetPageColors(uint8_t* kind, int32_t colors[3]);
void envGetPageLogFont(LOGFONTA* out);

// Frame state.
uint8_t envGetMaximized();
bool envGetFrameRect(RECT* out);
void envGetFramePlacement(int* x, int* y, int* width, int* height);
uint16_t envGetToolFlags();
void envSetToolFlags(uint16_t flags);
int16_t envGetLexiconIndex();

// Zoom and scroll.
int16_t envGetZoomCode();
void envSetZoomCode(int16_t code);
int16_t envGetZoom();
void envSetZoom(int16_t zoom);
int16_t envGetScrollStyle();
void envSetScrollStyle(int16_t style);
int envZoomToCmd(int code);
int envCmdToZoom(int command);

// Option word.
uint16_t envGetFlags();
void envSetFlags(uint16_t flags);
int envGetContinuousCreate();
void envSetContinuousCreate(int on);
int envGetShowFieldNames();
int envGetFieldHilite();
void envSetFieldHilite(uint16_t bits);
int envGetHiliteHidden();
void envSetHiliteHidden(int on);
int envGetMasterAuthorOn();
void envSetMasterAuthorOn(int on);
int envGetTemplateDlgOn();
void envSetTemplateDlgOn(int on);
int envGetWelcomeOn();
void envSetWelcomeOn(int on);
int envGetHiliteGroupChildren();
void envSetHiliteGroupChildren(int on);
int envGetImageFrameDrop();
void envSetImageFrameDrop(int on);
int envGetMoveCrossHair();
void envSetMoveCrossHair(int on);
int envGetCreateCrossHair();
void envSetCreateCrossHair(int on);

// Workspace colours.
int16_t envGetWsBkStyle();
void envSetWsBkStyle(int16_t style);
COLORREF envGetWsBkCustom();
void envSetWsBkCustom(COLORREF c);
COLORREF envWsBkStyleColor(int16_t style);
COLORREF envGetWsBkColor();
HBRUSH envMakeWsBkBrush();
HBRUSH envGetWsBkBrush();
void envFreeWsBrush();
COLORREF envGetWsFrameColor();

// Other.
COLORREF envGetHiliteColor();
void envSetHiliteColor(COLORREF c);
int16_t envGetFontFlags();
void envSetFontFlags(int16_t flags);
int32_t envGetPrefBits();
void envSetPrefBits(int32_t bits);
int envGetOldColorUi();
void envSetOldColorUi(int on);
int envGetSmoothText();
void envSetSmoothText(int on);
GmHandle envGetTag(uint32_t tag);   // new block, or none
void envSetTag(const void* data, int16_t length, uint32_t tag);
void envGetPageFont(void* out40);
void envSetPageFont(const void* rec40);
void envGetPresFont(void* out40);
void envSetPresFont(const void* rec40);
GmHandle envGetMasterAuthor();      // new text block, or none
void envSetMasterAuthor(const char* text);
bool envGetPalState(int32_t out[16]);
void envSetPalState(const int32_t* colors);
GmHandle envGetHomeFile();          // new text block, or none
void envSetHomeFile(const char* name);
// Sends the frame WM_COMMAND 111 with a new block holding the home-page
// file name (the frame owns it); false without a home page or frame.
bool envGoHome();
// With a jump target: WM_COMMAND 133 with one new block "name\ntarget",
// answering 0; without one the same as envGoHome.
int envOpenHomeFile(const char* target);
GmHandle envGetStartFile();
void envSetStartFile(const char* name);
GmHandle envGetStartPrj();
void envSetStartPrj(const char* name);
