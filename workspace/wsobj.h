// Edits of the current page's object list, on which every object command
// relies. List order is drawing order: the last object is the topmost.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

GmHandle wsGetFirstObj(HWND view);
GmHandle wsGetLastObj(HWND view);
// Makes the object the head of the current page; marks the form modified
// when that changes the head.
void wsSetFirstObj(HWND view, GmHandle obj);
void wsAppendObj(HWND view, GmHandle obj);
// Takes the object out of the list (notice 397 first) without freeing it;
// 0 for none.
int wsRemoveObj(HWND view, GmHandle obj);
void wsDeleteObj(HWND view, GmHandle obj);
// Links the new object after the given one, or first when none is given.
void wsInsertObjAfter(HWND view, GmHandle after, GmHandle obj);
void wsReplaceObj(HWND view, GmHandle old, GmHandle obj);
void wsFreeObjList(HWND view, GmHandle first);
bool wsHasObj(HWND view, GmHandle obj);
// A group's members put back in the page list in its place (the first of
// them answered); wsUngroupObj marks the form modified too.
GmHandle wsUnlinkGroup(HWND view, GmHandle group);
GmHandle wsUngroupObj(HWND view, GmHandle group);
int wsGetPageProp(HWND view, int code, void* out);
int wsSetPageProp(HWND view, int code, const void* value);
