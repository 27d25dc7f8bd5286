// Menu state of the design frame: every popup of the main menu (and the
// frame's popups shown as context menus) is brought up to date when it
// opens, from the active page view's edit mode, selection, page and form.
// Nothing is kept between openings.
//
// Each filler reads what it needs into a MenuView, computes one flag per
// position of its popup (menu*Flags, plain functions) and hands them to
// mnuEnableByPos; checks and relabels go by command id afterwards.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "foundation/gm.h"

// What the fillers know of the page view, its page and its selection.
struct MenuView {
    bool view = false;          // a page view
    bool minimised = false;     // its document window is minimised
    int mode = 0;
    int16_t selType = 0;        // 0 nothing selected; a composite as its attached object
    bool composite = false;     // the selection is a composite (500)
    uint32_t selFlags = 0;      // the selection's header flags, else the page default (45)
    bool selEditable = true;
    int objCount = 0;           // objects on the current page, counted up to 2
    bool selIsFirst = false, selIsLast = false, selHasPrev = false, selHasNext = false;
    bool firstIsOther = false, lastIsOther = false;   // head / tail of the page is not the selection
    bool canUndo = false, canPaste = false;
    int multiCount = 0;
    int pageCount = 0, pageIndex = 0;
    bool baseShown = false;
    bool faxReady = false;
    // The selection's tree.
    bool plainGraphic = false, hasFormCtl = false, linePair = false;
    bool treeHasLine = false, treeHasArea = false, treeHasArc = false, treeHasText = false;
    bool treeHasEntry = false, treeHasLabelNote = false;
    bool dwgFile = false;       // an image file with the extension .dwg
    int fillKind = 0;
    // Fields.
    int frameStyle = 0;         // low byte of the second word of the type data
    bool numeric = false, singleLine = false;
    int focusSetting = 0;       // 1: takes the focus
    bool fieldSheetOpen = false;
    // Text: bold, italic, underline, strike-out of the selection.
    bool bold = false, italic = false, underline = false, strikeout = false;
    // Text format of the selection (or the page default): background byte,
    // flags, frame word, alignment, vertical.
    int txBackground = 0;
    int32_t txFlags = 0;
    int txFrame = 0;
    int txAlign = 0;
    bool txVertical = false;
    bool hasPassword = false;
    bool brushSegSelected = false;   // the brush tool has a current stroke
    // A table or report table selected: its frame kind (low byte of the
    // frame word) and tab-sequence byte; -1 for any other selection.
    int tableFrame = -1, tableTabSeq = -1;
};

// Positions of the File popup as the resource defines it, before the custom
// output command and the recent files.
enum { kMenuFilePositions = 19, kMenuFileCustomPos = 15 };

// The flags per position; count is the popup's managed positions.
std::vector<int16_t> menuFileFlags(const MenuView& v, int count);
std::vector<int16_t> menuPageFlags(const MenuView& v);
std::vector<int16_t> menuEditFlags(const MenuView& v);
std::vector<int16_t> menuModifyFlags(const MenuView& v);
std::vector<int16_t> menuAttributeFlags(const MenuView& v);
std::vector<int16_t> menuTextFlags(const MenuView& v);
std::vector<int16_t> menuFieldFlags(const MenuView& v);
std::vector<int16_t> menuGoToFlags(const MenuView& v);
std::vector<int16_t> menuOrderFlags(const MenuView& v);
std::vector<int16_t> menuTextOptionFlags(const MenuView& v);
std::vector<int16_t> menuGradientFlags(const MenuView& v);
std::vector<int16_t> menuParagraphFlags(const MenuView& v);
std::vector<int16_t> menuDisplayFlags(const MenuView& v);
std::vector<int16_t> menuPasswordFlags(const MenuView& v);
std::vector<int16_t> menuBitmapFlags(const MenuView& v);
std::vector<int16_t> menuNameFlags(const MenuView& v);
std::vector<int16_t> menuMakeBitmapFlags(const MenuView& v);
// The Table popup's 17 positions while no table is edited.
std::vector<int16_t> menuTableFlags(const MenuView& v);
// The check of each item of the Display popup (416, 417, 419, 740, 418).
bool menuDisplayChecked(uint32_t flags, int id);
// The label of item 2226 for vertical text or not, in the menu language
// (UTF-8).
const char* menuOrientationLabel(bool vertical, int langId);
// The command that alignment code checks (464, 465, 466 or 483).
int menuAlignCmd(int code);

// What the fillers read of a page view (none: no page view).
MenuView menuReadView(HWND view);
// The table fields of the view from a table or report table object.
void menuReadTable(GmHandle obj, MenuView& v);

// The dispatcher of WM_INITMENUPOPUP: the popup is told by its first item.
void menuOnInitPopup(HMENU popup);
// The fillers; each accepts a null page view.
void menuInitFile(HWND view, HMENU popup);
void menuInitPage(HWND view, HMENU popup);
void menuInitEdit(HWND view, HMENU popup);
void menuInitModify(HWND view, HMENU popup);
void menuInitAttribute(HWND view, HMENU popup);
void menuInitText(HWND view, HMENU popup);
void menuInitField(HWND view, HMENU popup);
void menuInitGoTo(HWND view, HMENU popup);
void menuInitOrder(HWND view, HMENU popup);
void menuInitTextOption(HWND view, HMENU popup);
void menuInitGradient(HWND view, HMENU popup);
void menuInitParagraph(HWND view, HMENU popup);
void menuInitDisplay(HWND view, HMENU popup);
void menuInitPassword(HWND view, HMENU popup);
void menuInitBitmap(HWND view, HMENU popup);
void menuInitPreference(HWND view, HMENU popup);
void menuInitHatch(HWND view, HMENU popup);
void menuInitScale(HWND view, HMENU popup);
void menuInitName(HWND view, HMENU popup);
void menuInitToolWindows(HWND view, HMENU popup);
void menuInitMakeBitmap(HWND view, HMENU popup);
void menuInitScroll(HWND view, HMENU popup);
// The Table popup and its sub-menus (Tab Sequence, Column Width, Row Height,
// Switch, Fill, Set Entry), told by their first items.
void menuInitTable(HWND view, HMENU popup);
// Whether a popup with this first item is the Table popup or one of its
// sub-menus.
bool menuIsTablePopup(int first);
// Checks the alignment item of the code and unchecks the other three.
void menuCheckAlign(HMENU popup, int code);
