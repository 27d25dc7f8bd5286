// What the editor needs of the window that hosts an edit, filled in by the
// page view's library (wsRegisterEditorHooks) since it sits above the
// editor. Without a table every call does nothing and answers none, so the
// editor runs on any window, and without one in tests.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

struct TxHostHooks {
    // Marks the page view's form changed.
    void (*setModified)(HWND view);
    // The copy of the edit state parked in the page view's state; the setter
    // frees the block it replaces.
    GmHandle (*getEditSave)(HWND view);
    void (*setEditSave)(HWND view, GmHandle block);
    // Makes the view's page mapping the current one.
    void (*selectMapping)(HWND view);
    // Shows the cursor of the view's mode.
    void (*setModeCursor)(HWND view);
    // A context of the view prepared for page units (released with ReleaseDC).
    HDC (*getDC)(HWND view);
    // The page shown in the view.
    GmHandle (*curPage)(HWND view);
    // The edit-mode protocol: enter a mode with its procedure (the mode, or
    // 1 when it is already current); leave back to the mode before it.
    int16_t (*enterMode)(HWND view, int16_t mode, WNDPROC proc);
    void (*exitMode)(HWND view);
    int16_t (*getMode)(HWND view);
    // The program's Undo button.
    void (*enableUndo)(bool on);
    // The program's Cut and Copy buttons, by whether text is selected.
    void (*enableCutCopy)(bool on);
    // Scrolls the view by a distance in page units.
    void (*scrollV)(HWND view, int32_t distance);
    void (*scrollH)(HWND view, int32_t distance);
    // Scrolls the view so the page point becomes visible.
    void (*scrollToPoint)(HWND view, int32_t x, int32_t y);
    // Repaints the view's rulers (1 horizontal, 2 vertical, 3 both).
    void (*invalidateRulers)(HWND view, int which);
    // The view edits a table's cells.
    bool (*isTableEdit)(HWND view);
    // The format at the caret shown: its font in the status window, its
    // colours on the colour bar's swatches. Either may be absent.
    void (*showFont)(const LOGFONTA* font);
    void (*showColours)(uint32_t text, uint32_t back);
    // The view's rulers (1 horizontal, 2 vertical): their markers in page
    // positions with the step of regular tabs (the ruler keeps a copy), the
    // markers read back (at most max; answers how many there are), whether
    // the ruler shows tab markers, whether its edge markers may move.
    void (*setRulerMarks)(HWND view, int ruler, const int32_t* marks, int count, int32_t step);
    int (*getRulerMarks)(HWND view, int ruler, int32_t* marks, int max, int32_t* step);
    void (*showRulerMarks)(HWND view, int ruler, int word);
    void (*setRulerEdgesMovable)(HWND view, int ruler, bool movable);
    // ---- edits on any window ----
    // Mode 20 entered: the main tool palette shows the text tool (401) and
    // greys tool 217.
    void (*editModeEntered)(HWND view);
    // The view's command dispatcher; 1 for ids it does not know.
    LRESULT (*viewCommand)(HWND view, int id, LPARAM lp);
    // The view's document window is the topmost child of the MDI client.
    bool (*isFrontDoc)(HWND view);
    // Takes the object off the view's page and frees it; false when it is
    // not on the page (a group's member stays its group's).
    bool (*deleteObj)(HWND view, GmHandle obj);
    // Item 206 of the frame's Edit menu reads "&Insert" again.
    void (*resetInsertLabel)();
    // ---- the page view's text mode on a label and the child edit window ----
    // The view's base procedure (the modes' fall-through) and leaving every
    // mode for the base mode.
    LRESULT (*callBaseProc)(HWND view, UINT msg, WPARAM wp, LPARAM lp);
    void (*exitToBase)(HWND view);
    // The view's own undo step dropped.
    void (*clearViewUndo)(HWND view);
    // Selects the object (selection mode), re-links a record whose handle
    // changed into the page's list, and sets the selected object.
    void (*selectObj)(HWND view, GmHandle obj);
    void (*relinkObj)(HWND view, GmHandle obj);
    void (*setSelObj)(HWND view, GmHandle obj);
    // The text mode was entered: its prompt and its tool shown.
    void (*textModeEntered)(HWND view);
    // Fills a popup of the frame's menu (TxMenuKind) while the text mode runs.
    void (*fillMenu)(HWND view, HMENU popup, int kind);
    // The alignment word after an Align Objects command (420 ... 426).
    uint16_t (*alignForCmd)(uint16_t align, int command);
    // The field alignment dialog on the word; 0 when cancelled.
    int (*alignDlg)(HWND view, uint16_t* align);
    // The Border Style command on the object; 1 when it changed it.
    int (*borderStyle)(HWND view, GmHandle obj);
    // ---- the colour bar and the colour dialog ----
    // The colour dialog titled on a colour (0x00BBGGRR); 1 when one was
    // chosen and stored, 0 when cancelled.
    int (*colorDlg)(HWND owner, const char* title, uint32_t* colour);
    // The colour bar's active swatch (6 foreground, 10 background, 14
    // frame) and the colour of a swatch.
    int16_t (*activeSwatch)();
    uint32_t (*swatchColour)(int16_t swatch);
    // Switches the colour bar's style.
    void (*switchColourStyle)();
};

// The popups the text mode has filled by the program above the editor.
enum TxMenuKind { kTxMenuFile = 1, kTxMenuEdit, kTxMenuText, kTxMenuPara, kTxMenuPreference };

// Copies the table; null empties it.
void txSetHostHooks(const TxHostHooks* hooks);
const TxHostHooks& txGetHostHooks();

// Through the table; nothing (none, 0) without it.
void txHostSetModified(HWND view);
GmHandle txHostGetEditSave(HWND view);
void txHostSetEditSave(HWND view, GmHandle block);
void txHostSelectMapping(HWND view);
void txHostSetModeCursor(HWND view);
HDC txHostGetDC(HWND view);
GmHandle txHostCurPage(HWND view);
int16_t txHostEnterMode(HWND view, int16_t mode, WNDPROC proc);
void txHostExitMode(HWND view);
int16_t txHostGetMode(HWND view);
void txHostEnableUndo(bool on);
void txHostEnableCutCopy(bool on);
void txHostScrollV(HWND view, int32_t distance);
void txHostScrollH(HWND view, int32_t distance);
void txHostScrollToPoint(HWND view, int32_t x, int32_t y);
void txHostInvalidateRulers(HWND view, int which);
bool txHostIsTableEdit(HWND view);
void txHostShowFont(const LOGFONTA* font);
void txHostShowColours(uint32_t text, uint32_t back);
void txHostSetRulerMarks(HWND view, int ruler, const int32_t* marks, int count, int32_t step);
// 0 (and a step of 0) without a table or rulers.
int txHostGetRulerMarks(HWND view, int ruler, int32_t* marks, int max, int32_t* step);
void txHostShowRulerMarks(HWND view, int ruler, int word);
void txHostSetRulerEdgesMovable(HWND view, int ruler, bool movable);
void txHostEditModeEntered(HWND view);
// 1 without a table.
LRESULT txHostViewCommand(HWND view, int id, LPARAM lp);
// True without a table (a window that is no document is never behind one).
bool txHostIsFrontDoc(HWND view);
// False without a table: the object stays.
bool txHostDeleteObj(HWND view, GmHandle obj);
void txHostResetInsertLabel();
// The text mode's services; without a table the base procedure is
// DefWindowProc, the alignment word stays, the dialogs answer 0.
LRESULT txHostCallBaseProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
void txHostExitToBase(HWND view);
void txHostClearViewUndo(HWND view);
void txHostSelectObj(HWND view, GmHandle obj);
void txHostRelinkObj(HWND view, GmHandle obj);
void txHostSetSelObj(HWND view, GmHandle obj);
void txHostTextModeEntered(HWND view);
void txHostFillMenu(HWND view, HMENU popup, int kind);
uint16_t txHostAlignForCmd(uint16_t align, int command);
int txHostAlignDlg(HWND view, uint16_t* align);
int txHostBorderStyle(HWND view, GmHandle obj);
// Without a table the dialog answers 0, the active swatch is 6, every
// swatch black, and the style switch does nothing.
int txHostColorDlg(HWND owner, const char* title, uint32_t* colour);
int16_t txHostActiveSwatch();
uint32_t txHostSwatchColour(int16_t swatch);
void txHostSwitchColourStyle();
