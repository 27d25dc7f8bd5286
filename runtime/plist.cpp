// The runtime's pick lists.
#include "runtime/plist.h"
#include <cstring>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibinplace.h"
#include "fillin/iblist.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibvalue.h"
#include "formlogic/fldrec.h"
#include "foundation/dw.h"
#include "foundation/ls.h"
#include "foundation/map.h"
#include "foundation/valtext.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// Finds the items of a box's pick list and shows them in a combo box over the form.
// plDropDownEntry takes the text from plBoxItems, strips it to what is displayed through
// plDisplayItems and hands it to plShowDropDown, which places the combo box and fits its list.
// Items travel as one text with a line end between them. Blocks received from the field and list
// readers are copied into strings and freed at once.
std::string textOf(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(h))) : std::string();
}

int32_t linkOptions(GmHandle field)
{
    GmLock<ObjRec> r(field);
    if (!r) return 0;
    const EntryFieldData* d = fldDataOf(r.get());
    return d ? d->linkOptions : 0;
}

// Counts separators plus one, less one for a final separator: "a\nb\n" gives 1 + 2 - 1 = 2.
int countItems(const std::string& text, char separator)
{
    if (text.empty()) return 0;
    int n = 1;
    for (char c : text) n += c == separator;
    if (text.back() == separator) --n;
    return n;
}

// The dropped list shows exactly that many lines: the combo box sizes its
// list from its own closed part and borders, which the rectangle cannot
// know beforehand.
void fitDroppedLines(HWND combo, int lines)
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(combo, &info) || !info.hwndList) return;
    const LRESULT item = SendMessageA(info.hwndList, LB_GETITEMHEIGHT, 0, 0);
    RECT client, outer;
    if (item <= 0 || !GetClientRect(info.hwndList, &client) || !GetWindowRect(info.hwndList, &outer)) return;
    // Only the client area has to change, so the difference is added to the outer height and the
    // borders stay: 5 lines of 16 need 80, and a client height of 70 grows by 10.
    const int grow = lines * static_cast<int>(item) - (client.bottom - client.top);
    if (grow == 0) return;
    SetWindowPos(info.hwndList, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + grow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

// The first source with text wins: the box's own items, then the field's built-in items, then the
// section its list source names.
std::string plBoxItems(HWND w, const InputBoxRec* box)
{
    std::string own = textOf(box->listItems);
    if (!own.empty()) return own;
    if (!box->object) return std::string();
    GmHandle builtIn = fldGetPropDup(box->object, kFpListItems);
    std::string items = textOf(builtIn);
    gmFree(builtIn);
    if (!items.empty()) return items;
    return plSourceItems(w, plBoxSource(box));
}

std::string plBoxSource(const InputBoxRec* box)
{
    if (!box) return std::string();
    // For a group box the members are not read as a list source; the field's own property is used
    // instead.
    const std::string own = box->kind == kObtGroupBox ? std::string() : textOf(box->members);
    if (!own.empty() || !box->object) return own;
    GmHandle source = fldGetPropDup(box->object, kFpListSource);
    const std::string text = textOf(source);
    gmFree(source);
    return text;
}

std::string plSourceItems(HWND w, const std::string& source)
{
    // A line ending after the section separates nothing.
    const size_t end = source.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) return std::string();
    const std::string text = source.substr(0, end + 1);
    GmHandle section = nullptr;
    // Splits the source into a file and a section, two blocks to be freed here. Without a file
    // there is nothing to read.
    GmHandle file = ibGetListSource(w, text.c_str(), &section);
    const std::string path = textOf(file), part = textOf(section);
    gmFree(file);
    gmFree(section);
    if (path.empty()) return std::string();
    // The reader reports a file it cannot open.
    GmHandle items = lsReadSection(w, path.c_str(), part.c_str(), '\n');
    std::string out = textOf(items);
    gmFree(items);
    // The reader ends every item with the separator.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The caller owns the returned block; an empty list gives none.
GmHandle plBoxList(HWND w, const InputBoxRec* box)
{
    if (!box) return nullptr;
    const std::string items = plBoxItems(w, box);
    return items.empty() ? nullptr : gmFromStr(items.c_str());
}

int32_t plListOptions(const InputBoxRec* box) { return box ? linkOptions(box->object) : 0; }

// At most 12 lines show: 5 items give 5, 12 and 40 both give 12, and 0 gives 0, on which
// plShowDropDown refuses to open.
int plDropLines(int items) { return items <= 0 ? 0 : (items > 11 ? 12 : items); }

// Turns "Yes::run\r\nNo" into "Yes\nNo" when items carry commands. The commands are not lost:
// plApplyChoice looks them up again in the box's full items.
std::string plDisplayItems(const std::string& items, bool commands)
{
    std::string out;
    size_t at = 0;
    while (at < items.size()) {
        size_t end = items.find('\n', at);
        if (end == std::string::npos) end = items.size();
        std::string item = items.substr(at, end - at);
        while (!item.empty() && item.back() == '\r') item.pop_back();
        if (commands) {
            const size_t cut = item.find("::");
            if (cut != std::string::npos) item.erase(cut);
        }
        out += item + "\n";
        at = end + 1;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

bool plShowDropDown(HWND w, InputBoxRec* box, GmHandle items, char separator, const char* current, int sort, int id)
{
    const int lines = plDropLines(countItems(textOf(items), separator));
    if (!box || lines == 0) return false;
    int h = 16;
    {
        HDC dc = GetDC(w);
        HGDIOBJ old = SelectObject(dc, fntGetDlgFont());
        TEXTMETRICA tm;
        if (GetTextMetricsA(dc, &tm)) h = tm.tmHeight + tm.tmExternalLeading;
        // The old font goes back before the device context is released, as a font still selected
        // there would be in use.
        SelectObject(dc, old);
        ReleaseDC(w, dc);
    }
    // The height in the list's own pixels: a line for the closed part, the
    // lines, half a line for the borders. Taken through page units it would
    // grow and shrink with the zoom while the list's lines keep their size.
    dcPushMapping();
    wsSelectMapping(w);
    const int top = dcPageToDevY(box->rect[3]);
    // With a line height of 16 and 5 lines the height is 16 * 6 + 8 = 104 pixels.
    RECT r = {dcPageToDevX(box->rect[0]), top, dcPageToDevX(box->rect[2]), top + h * (lines + 1) + h / 2};
    // The mapping is popped before the combo box is made, as the rectangle is already in device
    // pixels.
    dcPopMapping();
    HWND combo = cbInplaceDropDown(w, &r, static_cast<int16_t>(id), sort != 0, items, separator, current, -1);
    if (!combo) return false;
    fitDroppedLines(combo, lines);
    return true;
}

bool plDropDownEntry(HWND w, InputBoxRec* box)
{
    if (!box) return false;
    const int32_t options = linkOptions(box->object);
    const std::string items = plDisplayItems(plBoxItems(w, box), (options & kFloListCommands) != 0);
    if (items.empty()) return false;
    char current[256] = "";
    // Only a text value can preselect an item; for other kinds current stays empty and null is
    // passed.
    if (box->value && valKind(box->value) == kValText) valCopyText(box->value, current, sizeof current);
    GmHandle list = gmFromStr(items.c_str());
    const bool shown = list && plShowDropDown(w, box, list, '\n', current[0] ? current : nullptr,
                                              (options & kFloListSort) ? 1 : 0, kPlEntryListId);
    // The block remains this method's own, whether or not the list was shown.
    gmFree(list);
    return shown;
}
