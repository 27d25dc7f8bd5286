// The shared dialog font, in-place combo boxes and command edits placed
// over a rectangle of another window, and data output windows ("vx_Data"):
// a top-level window holding one read-only edit, among them the program's
// "Data" window that traces go to.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Shared dialog font: made at start-up ("MS Sans Serif", 14 by default).
void fntInitDlgFont(const char* face, int16_t size);
void fntFreeDlgFont();
// The shared font; without it the font the main frame keeps (wndGetData).
HFONT fntGetDlgFont();

// In-place combo boxes. A style of 0 is a drop-down list with horizontal
// auto-scroll and a vertical scroll bar.
HWND cbCreateInplace(HWND parent, const RECT* rect, const char* text, DWORD style, int16_t id,
                     bool sorted, bool show, GmHandle list, char delim, const char* select,
                     int32_t index);
HWND cbInplaceDropDown(HWND parent, const RECT* rect, int16_t id, bool sorted, GmHandle list,
                       char delim, const char* select, int32_t index);
// The chosen text of an ending notification as a new block, or none; the
// three ending notifications close the combo.
GmHandle cbInplaceNotify(WPARAM wp, HWND combo);
// Right and bottom for columns x lines of the dialog font; answers rect.
RECT* cbSizeRect(RECT* rect, int16_t columns, int16_t lines);

// The in-place command edit (one per program): Enter and Escape send the
// command id to the parent; Escape then also sends 918.
const int kInEditEscapeCmd = 918;
HWND inEditCreate(HWND parent, const RECT* rect, int16_t id, int16_t command, HFONT font);
LRESULT CALLBACK inEditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
void inEditDestroy();

// Data output windows.
enum { kDwEditId = 1, kDwSaveCmd = 100, kDwClearCmd = 120, kDwCloseCmdAt = 2, kDwExtraBytes = 8 };
extern const char kDwClass[];   // "vx_Data"
bool dwRegister(HINSTANCE instance);
// Without a rectangle: the work area less 200 pixels left and right, the
// bottom 140 pixels of it.
HWND dwCreate(HWND owner, const char* title, const RECT* rect, int16_t closeCmd, HFONT font,
              bool visible, bool wrap);
HWND dwCreateNoWrap(HWND owner, const char* title, const RECT* rect, int16_t closeCmd, HFONT font,
                    bool visible);
HWND dwCreateShown(HWND owner, const char* title, const RECT* rect, int16_t closeCmd, HFONT font);
void dwDefaultRect(const RECT* workArea, RECT* out);
void dwSetTextOf(HWND w, const char* text);
bool dwAppendText(HWND w, const char* text);
GmHandle dwGetText(HWND w);   // none when empty
LRESULT CALLBACK dwWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
// "Save...": the text to a chosen file; 1.
int dwSaveAs(HWND w);
// Writes the text to the path beside it and renames it into place; 0 or the
// file layer's error code (6 for a failed write, the partial file removed).
int dwWriteFile(const char* path, const char* text, uint32_t n);

// The "Data" window.
HWND dwOpen(HWND owner, HFONT font);
void dwClose();
void dwSetText(const char* text);
void dwTrace(const char* text);
HWND dwGetDataWindow();
