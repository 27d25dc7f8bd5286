// The Define Button dialog.
#include "workspace/btndefdlg.h"
#include <cstring>
#include <string>
#include "formlogic/btnfit.h"
#include "formlogic/btnobj.h"
#include "formlogic/objname.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "graphics/imglinkdlg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/hypdlg.h"
#include "workspace/wsrelink.h"
#include "workspace/wsshared.h"

namespace {
// Edits a button through a modal dialog that works on a duplicate block. btnDefineDlg makes the
// copy and publishes it in g_defineState for the dialog procedure, and onDefineInit fills the
// controls from it. A chosen font goes into the copy at once, the other settings when OK runs
// btnDefineApply. After OK the picture fit and size are worked out on the copy, which then
// overwrites the original; the page is relinked if that block moved. Calls such as obSetName and
// btnSetProp return the block's handle, which s->work must take over before the next step.
struct BorderRow {
    int16_t style;
    const char* text;
};
// The order is that of the combo box rows: onDefineInit adds them and btnDefineApply uses the
// selected row as an index here. Both count to 5, so a new row needs both changed. Row 0 is also
// what the box shows for a style not in the table.
const BorderRow kBorders[] = {
    {kBtnBorderRect, "Rectangle (Default)"}, {kBtnBorderRecessed, "Recessed Rectangle"},
    {kBtnBorderRound, "Rounded Rectangle"},  {kBtnBorderEllipse, "Ellipse"},
    {kBtnBorderNone, "No Frame"},
};

// Set while DialogBoxParamA runs. btnDefineDlg puts the earlier value back, so a nested dialog
// does not leave the outer one without its state.
BtnDefineState* g_defineState = nullptr;

// Takes over the handle: the text is copied out and the block freed, so the caller must not use it
// again. strnlen stops at the block's size if there is no terminator.
std::string takeBlockText(GmHandle h)
{
    std::string s;
    {
        // The inner scope unlocks the block before it is freed.
        GmLock<char> p(h);
        if (p) s.assign(p.get(), strnlen(p.get(), gmSize(h)));
    }
    gmFree(h);
    return s;
}

// Nothing is put in place of a break: "Save \r\nas" becomes "Save as". btnDefineApply wraps the
// label anew.
std::string withoutBreaks(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// Blanks inside the text stay: in "  a b\r\n" the first kept index is 2 and the last 4, so the
// length is 4 - 2 + 1 = 3.
std::string trimmedText(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Returns a copy, so nothing points into the block after the unlock; all fields are zero if the
// block has no button data.
ButtonData readButtonData(GmHandle h)
{
    ButtonData d = {};
    GmLock<ObjRec> r(h);
    if (const ButtonData* p = r ? btnDataOf(r.get()) : nullptr) d = *p;
    return d;
}

// The command text 140 shows: the list itself for action 22, else the
// command the legacy action stands for.
std::string commandsOf(GmHandle h, int16_t action)
{
    const std::string link = takeBlockText(btnGetLinkDup(h));
    if (action == kBtnOwnList) return link;
    GmHandle text = btnActionText(action, link.c_str());
    // When btnActionText gives nothing for the action, the stored link text is shown as it is.
    return text ? takeBlockText(text) : link;
}

void followImageBox(HWND dlg)
{
    const bool on = checked(dlg, kBtnDlgUseImage);
    for (int id : {kBtnDlgFile, kBtnDlgBrowse, kBtnDlgFileLabel}) EnableWindow(GetDlgItem(dlg, id), on);
}

void onDefineInit(HWND dlg, BtnDefineState* s)
{
    SendDlgItemMessageA(dlg, kBtnDlgName, EM_LIMITTEXT, kBtnDlgNameMax, 0);
    SendDlgItemMessageA(dlg, kBtnDlgLabel, EM_LIMITTEXT, kBtnDlgLabelMax, 0);
    SendDlgItemMessageA(dlg, kBtnDlgFile, EM_LIMITTEXT, kBtnDlgFileMax, 0);
    char name[32];
    obGetName(s->work, name);
    SetDlgItemTextA(dlg, kBtnDlgName, name);
    SetDlgItemTextA(dlg, kBtnDlgLabel, withoutBreaks(takeBlockText(btnGetPropDup(s->work, kBtnLabelTag))).c_str());
    GmHandle picture = btnGetPropDup(s->work, kBtnPictureTag);
    // The handle is tested before takeBlockText frees the picture block.
    check(dlg, kBtnDlgUseImage, picture != nullptr);
    SetDlgItemTextA(dlg, kBtnDlgFile, takeBlockText(picture).c_str());
    followImageBox(dlg);
    const ButtonData d = readButtonData(s->work);
    check(dlg, kBtnDlgDefault, d.options & kBtnDefault);
    check(dlg, kBtnDlgPrint, !obIsNoPrint(s->work));
    // Only the low byte is the border style; btnDefineApply keeps the bits above it.
    const int16_t style = static_cast<int16_t>(d.border & 0xFF);
    int row = 0;
    for (int i = 0; i < 5; ++i) {
        SendDlgItemMessageA(dlg, kBtnDlgBorder, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kBorders[i].text));
        if (kBorders[i].style == style) row = i;
    }
    SendDlgItemMessageA(dlg, kBtnDlgBorder, CB_SETCURSEL, row, 0);
    SetDlgItemTextA(dlg, kBtnDlgCommands, commandsOf(s->work, d.action).c_str());
    SetFocus(GetDlgItem(dlg, kBtnDlgLabel));
}

void onBrowse(HWND dlg)
{
    char path[MAX_PATH + 1] = "";
    GetDlgItemTextA(dlg, kBtnDlgFile, path, sizeof path);
    if (btnBrowsePicture(dlg, path)) SetDlgItemTextA(dlg, kBtnDlgFile, path);
}

void onDefineFont(HWND dlg, BtnDefineState* s)
{
    GmLock<ObjRec> r(s->work);
    ButtonData* d = r ? btnDataOf(r.get()) : nullptr;
    if (!d) return;
    LOGFONTA lf = d->font;
    int32_t changed = 0;
    // Goes straight into the working copy, so Cancel discards it together with the copy.
    if (fntChooseFont(dlg, &lf, &changed)) d->font = lf;
}

void onDefineCommand(HWND dlg, BtnDefineState* s, int id, int code)
{
    switch (id) {
    case IDOK:
    case 999:
        // A refused name or a failed store keeps the dialog open.
        if (btnDefineApply(dlg, s)) EndDialog(dlg, 1);
        break;
    case IDCANCEL:
    case 998: EndDialog(dlg, 0); break;
    case kBtnDlgUseImage:
        if (code != BN_CLICKED) break;
        // btnDefineApply reads the file field and not the box, so emptying the field is what
        // removes the picture property.
        if (!checked(dlg, kBtnDlgUseImage)) SetDlgItemTextA(dlg, kBtnDlgFile, "");
        followImageBox(dlg);
        break;
    case kBtnDlgBrowse: onBrowse(dlg); break;
    case kBtnDlgFont: onDefineFont(dlg, s); break;
    case kBtnDlgHelper:
        hypHelperForItem(dlg, "Runtime Commands", "Runtime Command Helper", kBtnDlgCommands);
        break;
    case kBtnDlgHelp: hlpShowKeyword(dlg, "Define Button Dialog Box"); break;
    default: break;
    }
}

INT_PTR CALLBACK defineProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    BtnDefineState* s = g_defineState;
    if (!s) return FALSE;
    switch (msg) {
    case WM_INITDIALOG: onDefineInit(dlg, s); return FALSE;   // the focus is set
    case WM_COMMAND: onDefineCommand(dlg, s, LOWORD(wp), HIWORD(wp)); return TRUE;
    default: return FALSE;
    }
}

// The property from the text; an empty text removes it. False when memory
// ran out.
bool setText(BtnDefineState* s, uint32_t tag, const std::string& text)
{
    // The terminator is stored too, so "Go" has length 3; length 0 asks for removal.
    GmHandle h = btnSetProp(s->work, tag, text.c_str(), text.empty() ? 0 : static_cast<int32_t>(text.size() + 1));
    s->work = h;
    GmHandle now = btnGetPropDup(h, tag);
    // Success is judged by reading the property back: present after a text, gone after an empty
    // one.
    const bool stored = text.empty() ? now == nullptr : now != nullptr;
    gmFree(now);
    return stored;
}

void refuseName(HWND dlg)
{
    HWND edit = GetDlgItem(dlg, kBtnDlgName);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}
}  // namespace

bool btnBrowsePicture(HWND owner, char* path)
{
    // Learns the installed browser by swapping in null and putting the old value straight back.
    ImgLinkBrowseFn shell = imgSetLinkBrowser(nullptr);
    imgSetLinkBrowser(shell);
    if (shell) return shell(owner, "Select Image", path);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    // The literal's own terminator after the last \0 gives the double null that must end the
    // filter list.
    ofn.lpstrFilter = "Pictures\0*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.png;*.wmf;*.emf;*.tif;*.tiff\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = "Select Image";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    return GetOpenFileNameA(&ofn) != 0;
}

bool btnDefineApply(HWND dlg, BtnDefineState* s)
{
    // The name is settled before any other control is stored, so a refusal changes nothing in the
    // working copy.
    std::string name = itemText(dlg, kBtnDlgName);
    // A typed name is always checked, also on a button that had none.
    if (!name.empty() && !objNameCheck(s->view, dlg, s->original, name.c_str())) {
        refuseName(dlg);
        return false;
    }
    GmHandle renamed = obSetName(s->work, &name[0]);
    if (!renamed) return false;
    s->work = renamed;
    {
        // The lock ends with this scope, before setText replaces properties and takes over a new
        // handle.
        GmLock<ObjRec> r(s->work);
        ButtonData* d = r ? btnDataOf(r.get()) : nullptr;
        if (!d) return false;
        d->action = kBtnOwnList;
        const LRESULT row = SendDlgItemMessageA(dlg, kBtnDlgBorder, CB_GETCURSEL, 0, 0);
        // CB_ERR (-1), no selection, leaves the border alone. Otherwise only the low byte changes:
        // 0x0301 with a row style of 2 becomes 0x0302.
        if (row >= 0 && row < 5) d->border = static_cast<int16_t>((d->border & ~0xFF) | kBorders[row].style);
        d->options = static_cast<int16_t>(checked(dlg, kBtnDlgDefault) ? d->options | kBtnDefault
                                                                       : d->options & ~kBtnDefault);
    }
    obSetFlags(s->work, kObfNoPrint, !checked(dlg, kBtnDlgPrint));
    const std::string commands = trimmedText(itemText(dlg, kBtnDlgCommands));
    if (!setText(s, kBtnLabelTag, itemText(dlg, kBtnDlgLabel)) ||
        !setText(s, kBtnPictureTag, itemText(dlg, kBtnDlgFile)) || !setText(s, kBtnCommandTag, commands))
        return false;
    if (commands.empty()) {
        GmLock<ObjRec> r(s->work);
        // The action was set to kBtnOwnList above before the commands were known; without commands
        // it goes back to 0.
        if (ButtonData* d = r ? btnDataOf(r.get()) : nullptr) d->action = 0;
    }
    bool changed = false;
    s->work = btnWrapLabel(s->work, &changed);
    return true;
}

int btnDefineDlg(HWND view, GmHandle* button, int)
{
    if (!button || !*button || obGetType(*button) != kObtButton) return 0;
    BtnDefineState s;
    s.view = view;
    s.original = *button;
    s.work = gmPrefixDup(*button);
    if (!s.work) return 0;
    BtnDefineState* outer = g_defineState;
    g_defineState = &s;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "btn_pro", view, defineProc, 0);
    g_defineState = outer;
    // DialogBoxParamA answers -1 when the dialog cannot be created, which ends here just like
    // Cancel.
    if (r != 1) {
        gmFree(s.work);
        return 0;
    }
    GmHandle picture = btnGetPropDup(s.work, kBtnPictureTag);
    if (picture) {
        gmFree(picture);
        if (btnFitPicture(view, s.work)) {
            // Both calls must come before the copy below, because until then the original still
            // has its old extents.
            obInvalidate(view, s.original);
            obInvalidate(view, s.work);
        }
    }
    btnCalcSizeOf(s.work);
    GmHandle copied = gmPrefixCopy(s.original, s.work);
    gmFree(s.work);
    // After a failed copy *button keeps the old handle and the caller is told nothing changed.
    if (!copied) return 0;
    // A block the copy had to move: its neighbours and the page point at
    // the new handle.
    if (copied != *button) wsRelinkObj(view, copied);
    *button = copied;
    return 1;
}
