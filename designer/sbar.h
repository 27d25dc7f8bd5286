// The status window (class "qz_msg"): the work layer and edit state, a
// prompt, the pointer's position or a drag's size or a rotation in the
// display unit, the size of what is drawn, the selection's name on a button,
// and on wide screens the face and size combo boxes of the text format.
// One per program; every show does nothing while there is none.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "richtext/txformat.h"

enum { kSbarFaceCombo = 962, kSbarSizeCombo = 961, kSbarNameBtn = 514, kSbarModeField = 3001,
       kSbarPromptField = 3002, kSbarPosField = 3003, kSbarSizeField = 3004 };
enum { kSbarCmdFieldClick = 839, kSbarCmdFaceDone = 963, kSbarCmdSizeDone = 964 };
// The x of the first field when the combo boxes are there.
enum { kSbarComboRoom = 180 };

// Where the parts go in a status window of client height h with field
// width w; without combos the fields start at x 0.
struct SbarLayout {
    RECT face, size;   // empty without combos
    RECT mode, prompt, pos, name, sizeField;
};
SbarLayout sbarLayoutOf(int fieldWidth, int clientHeight, bool combos);

// The texts of the read-outs.
std::string sbarModeText(int mode, int layer, bool insert);
std::string sbarPosText(double x, double y);
std::string sbarDragText(double dx, double dy);
std::string sbarPagePosText(double x, double y);
std::string sbarSizeText(double w, double h);
std::string sbarRotationText(int angle);
std::string sbarPointSizeText(double points);

LRESULT CALLBACK sbarWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
ATOM sbarRegisterClass(HINSTANCE inst);
// Reports "Can not create message window" and answers none on failure.
HWND sbarCreate(HWND frame, HFONT font, const RECT* rect);
HWND sbarGetWnd();
void sbarSetFieldWidth(int w);
int sbarGetFieldWidth();
int sbarGetWidth();

void sbarShowFont(const TxFormat* fmt);
void sbarShowMode(int mode, int layer, bool insert);
void sbarShowPos(LPARAM packed);
void sbarBeginDrag(int32_t x, int32_t y);
void sbarEndDrag();
void sbarShowPagePos(int32_t x, int32_t y);
void sbarShowSize(int32_t w, int32_t h);
void sbarShowRotation(int angle);
void sbarShowMessage(const char* text);
void sbarShowObjName(const char* name);
void sbarSetPosText(const char* text);
void sbarClearPosField();
void sbarClearPos();
void sbarClearSize();
void sbarShowPrompt(int stringId);
// The read-outs from the active page view: mode, layer, font, name.
void sbarRefresh();
void sbarRefreshMode();
// The prompt field: the current table cell's name ("B3"; edit mode 21), or
// the drawing mode's text otherwise (the prompts are not shown, so only a
// cell name left there is cleared).
void sbarShowCellName();
void sbarShowModeText();
// The status read-outs that the page view and object editing reach through
// their hook tables.
void sbarInstallHooks();
