// The layer number and layer list dialogs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "editing/edlayer.h"
#include "foundation/msg.h"
#include "model/layer.h"

namespace {
// Runs two modal dialogs over the layer module's lists: one asks for a single layer number, the
// other for a set of layers. Each entry function fills a struct on its stack and passes it through
// DialogBoxParamA; the dialog procedure keeps the pointer in DWLP_USER and writes the answer back
// before EndDialog(1). The number dialog registers a new layer while it is still open, whereas the
// list dialog only collects rows and edLayerListDlg installs them afterwards. Callers should first
// make the page's layer state current, because both dialogs read the module's lists directly.
const char kRangeWarning[] = "Layer must be a number between 1 and 255";

struct NumberDlg {
    const char* caption;
    int layer;
};

// shown[i] is taken to be row i of the list box, both when rows are preselected and when they are
// read on OK, so the rows must keep the order in which they were added.
struct ListDlg {
    const char* caption;
    int mode;
    std::vector<int16_t> shown;
    std::vector<int16_t> chosen;
};

// Copies the short at the start of each stride-sized entry; the block itself is neither freed nor
// kept. The count is limited by the block's size: 10 bytes at stride 4 with count 5 give min(5, 2)
// = 2 entries. A missing block or a count of 0 or less gives an empty vector.
std::vector<int16_t> shortsOf(GmHandle list, int16_t count, int stride)
{
    std::vector<int16_t> out;
    GmLock<unsigned char> p(list);
    if (!p || count <= 0) return out;
    const int16_t n = static_cast<int16_t>(std::min<uint32_t>(static_cast<uint32_t>(count), gmSize(list) / stride));
    for (int16_t i = 0; i < n; ++i) {
        int16_t v;
        memcpy(&v, p.get() + i * stride, 2);
        out.push_back(v);
    }
    return out;
}

// The used list has 4-byte entries with the layer number in the first two bytes, hence stride 4;
// the editable and hidden lists are plain shorts, stride 2.
std::vector<int16_t> usedLayers()
{
    GmHandle list = nullptr;
    int16_t count = 0, current = 0;
    lyrGetUsed(&list, &count, &current);
    return shortsOf(list, count, 4);
}

INT_PTR CALLBACK numberProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, so that case takes it from lp instead.
    NumberDlg* d = reinterpret_cast<NumberDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<NumberDlg*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        if (d->caption) SetWindowTextA(dlg, d->caption);
        char buf[16];
        for (int16_t l : usedLayers()) {
            snprintf(buf, sizeof buf, "%d", l);
            SendDlgItemMessageA(dlg, kLyrIdNumber, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(buf));
        }
        snprintf(buf, sizeof buf, "%d", d->layer);
        SetDlgItemTextA(dlg, kLyrIdNumber, buf);
        // Selects the whole text, so that typing replaces the number shown.
        SendDlgItemMessageA(dlg, kLyrIdNumber, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        SetFocus(GetDlgItem(dlg, kLyrIdNumber));
        // FALSE tells Windows that the focus has been set here; TRUE would let it move the focus
        // to its own choice.
        return FALSE;
    }
    case WM_VSCROLL: {
        const int code = LOWORD(wp);
        // Other scroll codes, such as the SB_ENDSCROLL that follows a click, must not step the
        // number again.
        if (code != SB_LINEUP && code != SB_LINEDOWN) return TRUE;
        char buf[16] = {};
        GetDlgItemTextA(dlg, kLyrIdNumber, buf, sizeof buf);
        int layer = 1;
        // Text that is no layer number counts as 1, so Up then gives 2 and Down wraps to 255. The
        // wrap works both ways: 255 goes up to 1.
        if (!edParseLayer(buf, &layer)) layer = 1;
        layer += code == SB_LINEUP ? 1 : -1;
        if (layer > 255) layer = 1;
        if (layer < 1) layer = 255;
        snprintf(buf, sizeof buf, "%d", layer);
        SetDlgItemTextA(dlg, kLyrIdNumber, buf);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case kLyrIdOk: {
            char buf[32] = {};
            GetDlgItemTextA(dlg, kLyrIdNumber, buf, sizeof buf);
            int layer = 0;
            // A bad number keeps the dialog open with the focus back in the box; d->layer is not
            // touched.
            if (!edParseLayer(buf, &layer)) {
                msgWarning(dlg, kRangeWarning);
                SetFocus(GetDlgItem(dlg, kLyrIdNumber));
                return TRUE;
            }
            // A number not yet in use joins the used and the editable layers at once, so a layer
            // just invented can be edited. A known layer keeps its present editable or hidden
            // state.
            if (lyrFindUsed(static_cast<int16_t>(layer)) < 0) {
                lyrAddUsed(static_cast<int16_t>(layer));
                lyrAddEditable(static_cast<int16_t>(layer));
            }
            d->layer = layer;
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL:
        case kLyrIdCancel: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// Keeps the "all" box in step with the rows. The n > 0 test matters for an empty list, where 0
// selected of 0 rows would otherwise count as all.
void syncAll(HWND dlg)
{
    const LRESULT n = SendDlgItemMessageA(dlg, kLyrIdList, LB_GETCOUNT, 0, 0);
    const LRESULT sel = SendDlgItemMessageA(dlg, kLyrIdList, LB_GETSELCOUNT, 0, 0);
    CheckDlgButton(dlg, kLyrIdAll, n > 0 && sel == n ? BST_CHECKED : BST_UNCHECKED);
}

INT_PTR CALLBACK listProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    ListDlg* d = reinterpret_cast<ListDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<ListDlg*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        SetWindowTextA(dlg, d->caption);
        char buf[16];
        for (int16_t l : d->shown) {
            snprintf(buf, sizeof buf, "%d", l);
            SendDlgItemMessageA(dlg, kLyrIdList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(buf));
        }
        bool all = false;
        // Stays empty in select mode, so that dialog opens with no row selected.
        std::vector<int16_t> initial;
        if (d->mode == kLyrDlgEdit) {
            GmHandle list = nullptr;
            int16_t count = 0;
            lyrGetEditable(&list, &count, &all);
            initial = shortsOf(list, count, 2);
        } else if (d->mode == kLyrDlgHide) {
            GmHandle list = nullptr;
            int16_t count = 0;
            lyrGetHidden(&list, &count, &all);
            initial = shortsOf(list, count, 2);
        }
        for (size_t i = 0; i < d->shown.size(); ++i) {
            // When the module reports all layers, each row is selected whatever the list block
            // holds.
            const bool on = all || std::find(initial.begin(), initial.end(), d->shown[i]) != initial.end();
            if (on) SendDlgItemMessageA(dlg, kLyrIdList, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
        }
        CheckDlgButton(dlg, kLyrIdAll, all ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kLyrIdList:
            if (HIWORD(wp) == LBN_SELCHANGE) syncAll(dlg);
            return TRUE;
        case kLyrIdAll:
            // Checking the box selects all rows (index -1 addresses the whole list); unchecking it
            // leaves the rows as they are.
            if (IsDlgButtonChecked(dlg, kLyrIdAll) == BST_CHECKED)
                SendDlgItemMessageA(dlg, kLyrIdList, LB_SETSEL, TRUE, -1);
            return TRUE;
        case IDOK:
        case kLyrIdOk: {
            d->chosen.clear();
            // Collects in the order of shown. LB_GETSEL answers a negative value on error, so only
            // a result above 0 counts as selected.
            for (size_t i = 0; i < d->shown.size(); ++i)
                if (SendDlgItemMessageA(dlg, kLyrIdList, LB_GETSEL, i, 0) > 0) d->chosen.push_back(d->shown[i]);
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL:
        case kLyrIdCancel: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// A new block of the shorts; none when empty or without memory.
GmHandle blockOf(const std::vector<int16_t>& v)
{
    if (v.empty()) return nullptr;
    GmHandle h = gmFromBytes(v.data(), static_cast<int32_t>(v.size() * 2));
    return h;
}
}  // namespace

// Blanks around the number are allowed, anything else after it is not: " 12 " gives 12, while
// "12a", "0" and "256" fail. Text without digits fails because strtol leaves end at the start, and
// a huge number is clamped by strtol and then fails the range test. *layer is written only on
// success.
bool edParseLayer(const char* text, int* layer)
{
    if (!text) return false;
    while (*text == ' ') ++text;
    if (!*text) return false;
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    while (end && *end == ' ') ++end;
    if (!end || *end || v < 1 || v > 255) return false;
    if (layer) *layer = static_cast<int>(v);
    return true;
}

int edLayerNumberDlg(HWND ws, const char* caption, bool forObject, uint8_t* layer)
{
    if (!layer) return 0;
    // Layer 0 is outside the valid range, so the dialog starts at 1 instead.
    NumberDlg d{caption, *layer ? *layer : 1};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), forObject ? "layer_Obj" : "layer_WS", ws,
                                      numberProc, reinterpret_cast<LPARAM>(&d));
    // Covers Cancel as well as a dialog that could not be opened (-1); *layer then keeps its
    // value.
    if (r != 1) return 0;
    *layer = static_cast<uint8_t>(d.layer);
    return 1;
}

int edLayerListDlg(HWND ws, int mode, GmHandle* list, int16_t* count)
{
    static const char* const kTemplates[] = {"layer_seledit", "layer_selhide", "layer_sel"};
    static const char* const kCaptions[] = {"Select Edit Layer(s)", "Select Hide Layer(s)",
                                            "Select Objects in Layer(s)"};
    // The mode less 1 indexes both tables, so a value outside 1 to 3 must stop here.
    if (mode < kLyrDlgEdit || mode > kLyrDlgSelect) return 0;
    ListDlg d;
    d.caption = kCaptions[mode - 1];
    d.mode = mode;
    d.shown = usedLayers();
    if (mode == kLyrDlgSelect) {
        GmHandle ed = nullptr;
        int16_t n = 0;
        bool all = false;
        lyrGetEditable(&ed, &n, &all);
        // Selecting by layer offers only editable layers; when all are editable, the used layers
        // stay on offer.
        if (!all) d.shown = shortsOf(ed, n, 2);
    }
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), kTemplates[mode - 1], ws, listProc,
                                      reinterpret_cast<LPARAM>(&d));
    // Cleared before the result is tested, so a caller that frees *list after Cancel finds null
    // there.
    if (list) *list = nullptr;
    if (count) *count = 0;
    if (r != 1) return 0;
    const int16_t n = static_cast<int16_t>(d.chosen.size());
    if (mode == kLyrDlgSelect) {
        if (list) *list = blockOf(d.chosen);
        // The count is given only together with a block, so it never promises entries that the
        // caller cannot read.
        if (count) *count = list && *list ? n : 0;
        return 1;
    }
    GmHandle block = blockOf(d.chosen);
    // Without memory for the new block the installed list stays as it was. An empty choice passes
    // on and installs a null block with count 0.
    if (n && !block) return 0;
    // The module's lists are replaced: the old block goes.
    GmHandle old = nullptr;
    int16_t oldCount = 0;
    bool all = false;
    if (mode == kLyrDlgEdit) {
        lyrGetEditable(&old, &oldCount, &all);
        lyrSetEditable(block, n);
    } else {
        lyrGetHidden(&old, &oldCount, &all);
        lyrSetHidden(block, n);
    }
    // Freed only after the new block is installed, so the module never holds a freed list.
    if (old && old != block) gmFree(old);
    if (list) *list = nullptr;
    if (count) *count = n;
    return 1;
}
