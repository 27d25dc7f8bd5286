// List-view conveniences.
#include "foundation/lv.h"
#include <cstring>
#include <string>
#include <vector>

// Wraps list-view messages for building columns, finding rows and cells, placing an editor over a
// cell, and measuring and drawing owner-drawn rows. The functions keep no state of their own; what
// they know comes from the control and the arguments. Cell editing, invalidating and drawing share
// subItemRect, which refuses rows the control does not have. Equal columns and square rows share
// lvColumnWidth, so a row measured for the same number of columns is as high as its cells are
// wide.
void lvClear(HWND lv)
{
    if (!lv) return;
    SendMessageA(lv, LVM_DELETEALLITEMS, 0, 0);
    // Each deletion moves the next column to 0; a bound keeps a control that
    // refuses from looping.
    for (int i = 0; i < 4096 && SendMessageA(lv, LVM_DELETECOLUMN, 0, 0); ++i) {}
}

// The mask stays 0, so the new row has neither text nor data until the caller sets them. Answers
// the row's index, or -1 on failure.
int lvInsertItem(HWND lv, int index)
{
    LVITEMA it = {};
    it.iItem = index;
    return static_cast<int>(SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
}

int lvAddColumns(HWND lv, const char* names, char separator, const int* widths)
{
    if (!lv || !names) return 0;
    int made = 0;
    std::string name;
    // The loop also runs on the terminating NUL, so the last name is flushed before the break.
    // With ';' as separator, "A;;B" makes column 0 "A" and column 1 "B", using widths[0] and
    // widths[1].
    for (const char* p = names;; ++p) {
        if (*p && *p != separator) {
            name += *p;
            continue;
        }
        if (!name.empty()) {
            LVCOLUMNA c = {};
            c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
            c.fmt = LVCFMT_LEFT;
            c.cx = widths ? widths[made] : 90;
            c.pszText = &name[0];
            c.iSubItem = made;
            // A failed insertion does not advance the number, so the next name takes the same
            // column and width.
            if (SendMessageA(lv, LVM_INSERTCOLUMNA, made, reinterpret_cast<LPARAM>(&c)) >= 0) ++made;
            name.clear();
        }
        if (!*p) break;
    }
    return made;
}

int lvColumnWidth(HWND lv, int n)
{
    if (!lv || n < 1) return 0;
    RECT r;
    GetClientRect(lv, &r);
    // The scroll bar's width is set aside even while no bar is showing, so its later appearance
    // does not push the columns out of view. A client width of 417 with a 17-pixel bar and n = 4
    // gives 100; a remainder of the division stays unused at the right.
    return (r.right - r.left - GetSystemMetrics(SM_CXVSCROLL)) / n;
}

int lvAddEqualColumns(HWND lv, int n)
{
    int width = lvColumnWidth(lv, n), made = 0;
    for (int i = 0; i < n; ++i) {
        LVCOLUMNA c = {};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
        c.fmt = LVCFMT_CENTER;
        c.cx = width;
        c.iSubItem = i;
        if (SendMessageA(lv, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&c)) >= 0) ++made;
    }
    return made;
}

// Asks for columns 0, 1, 2 and so on until the control refuses one; that index is the count. The
// bound ends the loop for a control that never refuses.
int lvColumnCount(HWND lv)
{
    if (!lv) return 0;
    int n = 0;
    LVCOLUMNA c = {};
    c.mask = LVCF_WIDTH;
    while (n < 4096 && SendMessageA(lv, LVM_GETCOLUMNA, n, reinterpret_cast<LPARAM>(&c))) ++n;
    return n;
}

// Starting from -1 searches from the first row, so with several rows selected the topmost is
// answered, and -1 with none.
int lvGetSelected(HWND lv)
{
    if (!lv) return -1;
    return static_cast<int>(SendMessageA(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int lvHitTestCursor(HWND lv, int* column)
{
    // Set first, so that every early return leaves -1 in the caller's column.
    if (column) *column = -1;
    if (!lv) return -1;
    LVHITTESTINFO hit = {};
    GetCursorPos(&hit.pt);
    ScreenToClient(lv, &hit.pt);
    int item = static_cast<int>(SendMessageA(lv, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (item < 0) return -1;
    if (column) *column = hit.iSubItem;
    return item;
}

namespace {
bool subItemRect(HWND lv, int item, int subItem, RECT* r)
{
    if (item < 0 || subItem < 0) return false;
    // Some list views answer a rectangle for rows they do not have.
    if (item >= SendMessageA(lv, LVM_GETITEMCOUNT, 0, 0)) return false;
    // The message reads its request from the rectangle it fills: top carries the sub-item and left
    // the part wanted. Both must be set before the call, and the answer overwrites them.
    r->top = subItem;
    // Sub-item 0's bounds are the whole row: its label is the cell.
    r->left = subItem ? LVIR_BOUNDS : LVIR_LABEL;
    return SendMessageA(lv, LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(r)) != 0;
}

bool isClass(HWND w, const char* name)
{
    char cls[32] = {};
    return w && GetClassNameA(w, cls, sizeof cls) && lstrcmpiA(cls, name) == 0;
}
}  // namespace

int lvEditCell(HWND lv, int item, int subItem, HWND editor, int maxLength)
{
    if (!lv || !editor || maxLength < 0) return 0;
    RECT r;
    if (!subItemRect(lv, item, subItem, &r)) return 0;
    // The rectangle is in the list view's client coordinates, while MoveWindow wants those of the
    // editor's parent. The two corners are converted as two points.
    MapWindowPoints(lv, GetParent(editor), reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(editor, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    std::vector<char> text;
    try {
        // With maxLength 10 the buffer has 12 bytes, the control may fill 11 including the NUL,
        // and text[10] is then forced to 0.
        text.assign(static_cast<size_t>(maxLength) + 2, 0);
    } catch (...) {
        return 0;
    }
    LVITEMA it = {};
    it.iSubItem = subItem;
    it.pszText = text.data();
    it.cchTextMax = maxLength + 1;
    SendMessageA(lv, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&it));
    // A cut text may come without its NUL.
    text[static_cast<size_t>(maxLength)] = 0;
    if (isClass(editor, "ComboBox")) {
        // Searches the whole list for the exact text. Without a match the selection becomes -1, so
        // the combo box does not keep the choice of the cell edited before.
        LRESULT at = SendMessageA(editor, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(text.data()));
        SendMessageA(editor, CB_SETCURSEL, at == CB_ERR ? static_cast<WPARAM>(-1) : at, 0);
    } else {
        SetWindowTextA(editor, text.data());
    }
    SetWindowPos(editor, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetFocus(editor);
    return 1;
}

void lvInvalidateCell(HWND lv, int item, int subItem)
{
    RECT r;
    if (lv && subItemRect(lv, item, subItem, &r)) InvalidateRect(lv, &r, TRUE);
}

void lvSetGridLines(HWND w)
{
    // The class is registered as "SysListView32"; names compare without case.
    if (!isClass(w, WC_LISTVIEWA)) return;
    // The first value is the mask of styles to change, so other extended styles stay as they are.
    SendMessageA(w, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
}

int lvMeasureFromCtl(HWND dlg, int ctlId, MEASUREITEMSTRUCT* mis, int wantedId, HWND control)
{
    (void)dlg;
    if (!mis || ctlId != wantedId) return 0;
    RECT r;
    mis->itemHeight = control && GetWindowRect(control, &r) ? static_cast<UINT>(r.bottom - r.top) : 21;
    return 1;
}

int lvMeasureSquare(HWND dlg, int ctlId, MEASUREITEMSTRUCT* mis, int wantedId, int columns)
{
    if (!mis || ctlId != wantedId) return 0;
    mis->itemHeight = static_cast<UINT>(lvColumnWidth(GetDlgItem(dlg, ctlId), columns));
    return 1;
}

int lvDrawCells(HWND owner, const DRAWITEMSTRUCT* dis, const LvCell* cellTemplate, LvCellDraw draw,
                int currentRow, int currentColumn)
{
    (void)owner;
    if (!dis || !cellTemplate || !draw || dis->CtlType != ODT_LISTVIEW) return 0;
    int row = static_cast<int>(dis->itemID);
    for (int col = 0; col < cellTemplate->columns; ++col) {
        // Each cell starts from a fresh copy, so what the callback changes in one does not carry
        // over to the next.
        LvCell cell = *cellTemplate;
        cell.listView = dis->hwndItem;
        cell.dc = dis->hDC;
        // Cells are numbered row by row: with 3 columns, row 2 and column 1 give 2 * 3 + 1 = 7.
        cell.index = row * cellTemplate->columns + col;
        cell.current = row == currentRow && col == currentColumn;
        if (!subItemRect(dis->hwndItem, row, col, &cell.rect)) continue;
        draw(kLvDrawCell, &cell);
    }
    return 1;
}
