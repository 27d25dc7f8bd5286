// The runtime's message line (class "kz_kzmsg"): a one-line window at the
// foot of the main window with up to four parts side by side: the record
// database in use (a click offers its "Properties..."), the current field's
// name, the display name of its data type, and a free text (help message or
// status). One message line per program; the design program never creates
// it, so every text operation there does nothing.
#pragma once
#include <windows.h>
#include <cstdint>

// Creation flags: leave out the database, name or type part.
enum : int { kMsgwNoDb = 0x1, kMsgwNoName = 0x2, kMsgwNoType = 0x4 };
// The text part's control id; commands with it are not passed on.
enum : int { kMsgwTextId = 199 };
// The database part's pop-up command.
enum : int { kMsgwDbProperties = 9179 };

ATOM msgwRegisterClass(HINSTANCE inst);
// The message window over the rectangle (parent client coordinates) with its
// parts; "Can not create message window" and none on failure.
HWND msgwCreate(HWND parent, HFONT font, const RECT* rect, int flags);
// The message window and its parts; none when absent.
HWND msgwWindow();
HWND msgwPart(int which);   // 0 database, 1 name, 2 type, 3 text
// Each answers 0 when the part or the window is missing.
int msgwSetDbText(const char* text);
int msgwSetType(int16_t dataType);
int msgwSetName(const char* text);
int msgwSetText(const char* text);
void msgwSetAll(const char* name, int16_t dataType, const char* text);
void msgwClear();
