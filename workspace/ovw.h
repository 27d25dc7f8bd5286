// The Object Viewer (class "qz_objviewer"): a small scrollable window that
// shows drawn objects at 100 % outside any page.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct ObjViewerState {
    int32_t size;           // 54
    int16_t type;           // 1005
    int16_t kind;
    int16_t option;
    int16_t value;
    int32_t contentW, contentH;
    int32_t xOrigin, yOrigin;
    uint8_t owns;
    GmHandle objects;       // array of object handles
    int32_t count;
    unsigned char reserved37[17];
};
#pragma pack(pop)
enum { kOvwStateSize = 54, kOvwStateType = 1005, kOvwLongState = 4 };
static_assert(sizeof(ObjViewerState) == kOvwStateSize, "viewer state is 54 bytes");
static_assert(offsetof(ObjViewerState, contentW) == 12, "content width");
static_assert(offsetof(ObjViewerState, xOrigin) == 20, "x origin");
static_assert(offsetof(ObjViewerState, owns) == 28, "owns objects");
static_assert(offsetof(ObjViewerState, objects) == 29, "objects");
static_assert(offsetof(ObjViewerState, count) == 33, "count");

extern const char kOvwClass[];   // "qz_objviewer"
extern const char kOvwCannotCreate[];   // "Can not create object window"
enum { kOvwPopup = 1, kOvwWorkArea = 2, kOvwOverlapped = 4 };

bool ovwRegister(HINSTANCE inst);
// Creates a viewer; none after "Can not create object window" (the object
// then stays with the caller).
HWND ovwCreate(HWND parent, int16_t kind, int16_t option, int16_t value, bool owns, GmHandle object, int x,
               int y, int width, int height, bool show);
// Kind 4, owning the object, shown at once.
HWND ovwOpen(HWND parent, GmHandle object, int x, int y, int width, int height);
// Appends an object and recomputes the content size.
bool ovwAddObject(HWND viewer, GmHandle object);
// An owning viewer frees its objects and shows the new one; another adds it.
void ovwSetObject(HWND viewer, GmHandle object);
// Draws the viewer's objects at 100 % from its scroll origin into any
// context; with an update rectangle (device pixels), only the objects that
// meet it.
void ovwDraw(HWND viewer, HDC dc, const RECT* update);
// The caption of an object: "Object Viewer" or "Object Viewer : name".
void ovwCaption(GmHandle object, char* out, size_t size);
// The state, locked until ovwUnlock; null for another window.
ObjViewerState* ovwLock(HWND viewer);
void ovwUnlock(HWND viewer);
// The text the first object shows when it is a text object, into out.
int ovwGetText(HWND viewer, char* out, int size);
