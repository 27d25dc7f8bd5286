// Buttons in data entry: what each action code does, pressing a button by
// box, object or name, the mouse press with its auto-repeat, the one-line
// description of a button's action and the two sound helpers.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The repeat timer of a held button, on the page window.
enum : UINT_PTR { kIbRepeatTimer = 199 };
enum : UINT { kIbRepeatPeriod = 300 };

// Performs the button object's action (full-screen windows take the frame's
// commands themselves); the link text goes with the command that takes it
// or is freed. 1 always.
int ibRunButton(HWND w, GmHandle button, int16_t box);
// ibRunButton on the field object of box n of the current page.
int ibRunLink(HWND w, int16_t n);
// Flashes box n, then runs its link. 1.
int ibPressBox(HWND w, int16_t n);
// Presses the button of that name on the current page; false when the name
// is no button there.
bool ibPressNamedButton(HWND w, const char* name);
// Flashes the button unless it is hidden, then runs it. 1.
int ibPressButtonObject(HWND w, GmHandle button);
// Inverts the object's rectangle on the page window.
void ibInvertObjectRect(HWND w, GmHandle obj);
// Invalidates the area of a button object; other objects are left alone.
void ibRepaintButton(HWND w, GmHandle obj);
// Draws (or, drawn again, removes) the focus frame around the object on dc,
// or on a context taken for the call when dc is null; with a clip only when
// the two meet.
void ibDrawObjectFocus(HWND w, HDC dc, GmHandle obj, const PageRect* clip);
// A new text describing the button's action ("Exit", "Open: " and the
// absolute path, ...); none for an action without a description.
GmHandle ibButtonText(HWND w, GmHandle button);
// The mouse press on a button: pressed look while the pointer is on it,
// repeats every 300 ms while held when the button repeats, the action once
// more when released on it. Nothing runs when released elsewhere or when
// the press is taken away (capture lost). 1.
int ibTrackButton(HWND w, GmHandle button, int16_t box);
// True when obj is an object of the window's current page (groups searched).
bool ibIsPageObject(HWND w, GmHandle obj);

// Play the sound file named by the string block, which they free: without
// waiting, or waiting for its end. The PlaySound result; 0 for no path.
int ibPlaySoundAsync(HWND w, GmHandle path);
int ibPlaySound(HWND w, GmHandle path);
