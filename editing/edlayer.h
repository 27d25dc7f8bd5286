// The layer commands of the Layer popup (451-454), their dialogs and the
// undo of their steps (kinds 12 to 14).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

struct UndoStep;

enum { kEdCmdLayerChange = 451, kEdCmdLayerEdit = 452, kEdCmdLayerHide = 453, kEdCmdLayerSelect = 454 };
enum { kLyrDlgEdit = 1, kLyrDlgHide = 2, kLyrDlgSelect = 3 };
// Dialog items.
enum { kLyrIdNumber = 100, kLyrIdSpin = 101, kLyrIdList = 100, kLyrIdAll = 101, kLyrIdOk = 999,
       kLyrIdCancel = 998 };

// The number dialog ("layer_Obj" for an object, else "layer_WS") captioned
// as given, on *layer; 1 on OK with a layer from 1 to 255 (a new one added
// to the known and the editable layers), 0 on Cancel.
int edLayerNumberDlg(HWND ws, const char* caption, bool forObject, uint8_t* layer);
// The list dialog of the mode; on OK mode 1 installs the editable list,
// mode 2 the hidden list, mode 3 answers the chosen layers in *list (a new
// block of shorts the caller frees; none when empty) and *count.
int edLayerListDlg(HWND ws, int mode, GmHandle* list, int16_t* count);
// Whether the layer text is a layer number from 1 to 255.
bool edParseLayer(const char* text, int* layer);

int edChangeLayer(HWND ws, GmHandle sel);
int edSelectEditLayers(HWND ws, GmHandle sel);
int edSelectHideLayers(HWND ws, GmHandle sel);
int edSelectByLayers(HWND ws);
// The undo of kinds 12 to 14: the object's saved copy back in place, and
// selected.
GmHandle edRestoreLayerStep(HWND ws, GmHandle current, const UndoStep* step);
// Installs that undo into the undo step's table (start-up).
void edInstallLayerUndo();
// The current page's layer state made current / stored back into the page.
void edLayerUsePage(HWND ws);
void edLayerStorePage(HWND ws);
