// Thin version: the format commands are taken and change nothing until the format commands land.
#include "editor/txfmtcmds.h"

int txSwatchColorCmd(HWND) { return 0; }
int txColorBarCmd(HWND, int) { return 0; }
int txObjColorCmd(HWND, int) { return 0; }
int txSetParaAlign(HWND, int) { return 0; }
int txSizeCmd(HWND) { return 0; }
int txStyleCmd(HWND, int, int) { return 0; }
int txFontCmd(HWND) { return 0; }
int txLineSpacingCmd(HWND) { return 0; }
int txSelectParagraph(HWND) { return 0; }
int txCaseCmd(HWND, int) { return 0; }
int txSetSizeCmd(HWND, const char*) { return 0; }
int txSetFaceCmd(HWND, const char*) { return 0; }
int txSpacingCmd(HWND) { return 0; }
int txStubCmds(HWND, int) { return 0; }
