// View Mode: the page window steps through the records of its form's
// database (or of the stranger database named for viewing) one at a time,
// without data entry, in edit mode 55 with its own window procedure; and
// the end-of-form question "What's next?".
#pragma once
#include <windows.h>
#include <cstdint>

enum : int16_t { kVmMode = 55 };
enum : UINT { kVmMsgLeave = 1025 };

// Commands 9235 (outside View Mode) and 9426; true when entered.
int vmEnter(HWND view, LPARAM arg = 0);
int vmEnterStranger(HWND view, LPARAM arg = 0);
void vmLeave(HWND view);
bool vmGoTo(HWND view, int32_t position);
int vmNext(HWND view);
int vmPrev(HWND view);
int vmFirst(HWND view);
int vmLast(HWND view);
// "View Mode: Record %d of %d" (position from 0) into out (64 bytes).
void vmPositionText(int32_t position, int32_t count, char* out);
LRESULT vmCommand(HWND view, WPARAM wp, LPARAM lp);
LRESULT CALLBACK vmWndProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// The retrieved record's position becomes the view position.
void vmSyncToRecord(HWND view);

// "kzdlg_LEQuery": 1 save the record, 2 go back to the first field, 3 stay,
// 0 Cancel; *noMore (written unless Cancel) is the box "Do not show this
// dialog in the future.".
int leQueryDialog(HWND view, bool* noMore);
