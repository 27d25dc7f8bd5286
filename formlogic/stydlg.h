// The style-word dialogs many object kinds share: the numeric display
// format of a field or cell, the border kind and line type of a frame, a
// line type alone, and a line width with its units and line type. Each
// shows the caller's word with live owner-drawn samples and hands back the
// new word on OK; Cancel changes nothing. The caller stores the word and
// marks the form modified.
#pragma once
#include <windows.h>
#include <cstdint>

// Control numbers the dialogs and their tests share.
enum {
    kFmtKindList = 101, kFmtDecimals = 102, kFmtSpin = 103, kFmtPrefixList = 104,
    kFmtSuffixList = 105, kFmtSample = 106, kFmtHelp = 107,
    kStyHair = 120, kStyPoint = 121, kStyWidth = 208, kStyWidthSpin = 2080,
    kStyKindFirst = 1100, kStyKindLast = 1105, kStyLineFirst = 1200, kStyLineLast = 1207,
    kStySampleFirst = 200, kStySampleLast = 207, kStyFrameSample = 1400,
    kStyOk = 999, kStyCancel = 998,
};

// Line types (bits 8-11 of a style word) and the Hair-units bit.
enum : int32_t {
    kLineSingle = 0x000, kLineMedium = 0x100, kLineThick = 0x200, kLineDouble = 0x300,
    kLineDash = 0x400, kLineDot = 0x500, kLineDashDot = 0x600, kLineNone = 0xF00,
    kLineTypeMask = 0xF00, kLineHair = 0x8000,
};

// "Fmt": the number display code (kind, decimals, suffix, prefix bytes).
bool fmtNumberDlg(HWND owner, int32_t* code);
// The code the format dialog composes; every part is cut to its byte.
int32_t fmtComposeCode(int32_t kind, int32_t decimals, int32_t suffix, int32_t prefix);

// "Style": border kinds 0 to 4 (styBorderDlgSides adds "Two sides", 12);
// the caption replaces the template's when not empty. On OK the corner is
// cleared unless the kind is the rounded one (3).
bool styBorderDlg(HWND owner, const char* caption, int16_t* style, uint32_t* corner);
bool styBorderDlgSides(HWND owner, const char* caption, int16_t* style, uint32_t* corner);
// The border dialog captioned with the title, on a text object's frame.
bool styFrameDlg(HWND owner, const char* title, int16_t* style, uint32_t* corner);

// "linestyle": on OK the word becomes the chosen line type (low byte 0).
bool dlgLineStyle(HWND owner, const char* caption, int32_t* style);
// "linewidth" and "penattr": on OK the width and a word holding only the
// line type and the Hair bit.
bool dlgLineWidth(HWND owner, int32_t* width, int32_t* style);
bool dlgPenAttr(HWND owner, int32_t* width, int32_t* style);

// Draws the sample of an owner-drawn control into rect: a line sample
// (controls 200-207) or, for 1400, the frame sample of the style word
// (border kind in the low byte, line type in bits 8-11) given as mode.
void styDrawSample(HWND dlg, int32_t mode, HDC dc, int control, const RECT* rect);
