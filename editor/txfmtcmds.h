// The format commands of the open edit (colours, styles, sizes, faces,
// spacing, case, paragraph alignment and selection). Each answers 1 when it
// changed the text, 0 otherwise.
#pragma once
#include <windows.h>
#include <cstdint>
#include "richtext/txstate.h"

int txSwatchColorCmd(HWND window);
int txColorBarCmd(HWND window, int id);
int txObjColorCmd(HWND window, int id);
// Alignment bits: 0 left or bottom, 1 centre, 2 right, 4 top, 8 middle,
// 0x100 justified.
int txSetParaAlign(HWND window, int align);
int txSizeCmd(HWND window);
// The style command with its flag (1: on).
int txStyleCmd(HWND window, int id, int on);
int txFontCmd(HWND window);
int txLineSpacingCmd(HWND window);
int txSelectParagraph(HWND window);
int txCaseCmd(HWND window, int id);
int txSetSizeCmd(HWND window, const char* text);
int txSetFaceCmd(HWND window, const char* text);
int txSpacingCmd(HWND window);
int txStubCmds(HWND window, int id);

// A character format change from the old state to the new one over the
// selection, or at the caret for what is typed next. The kind names the
// codes (or class of codes, editor/txspan.h) the change replaces.
int txApplyFormat(HWND window, const TxFmtState* oldSt, const TxFmtState* newSt, int16_t kind);
// The text's foreground (swatch 6) or background (10) colour; the frame
// swatch (14) answers 0 and changes nothing.
int txColorCmd(HWND window, uint32_t colour, int16_t swatch);
