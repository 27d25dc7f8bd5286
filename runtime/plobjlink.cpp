// The drop-down of a linked box's keys (command 9633): the key field's
// values of the box's own database, and the chosen key's record imported
// into the form.
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibinplace.h"
#include "fillin/iblink.h"
#include "fillin/ibmsgtext.h"
#include "fillin/ibvalue.h"
#include "fillin/valconv.h"
#include "foundation/dw.h"
#include "rtdatabase/dbukeys.h"
#include "rtdatabase/dbusearch.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdxfer.h"
#include "runtime/plist.h"
#include "runtime/rwslink.h"
#include "workspace/wsview.h"

namespace {
// Offers the key values of a linked box's own database in a drop-down and, once one is chosen,
// imports the matching record into the form. Opening commits pending values, gathers the keys as
// newline-separated text and hands them over under id 9633. The choice arrives later as a separate
// notification, so the second half finds its box again through the current box index instead of a
// kept pointer. Both halves refuse table cells.
enum : int16_t { kKindCell = 45, kPlObjLinkId = 9633 };

std::string linkTextOf(GmHandle h)
{
    // The text ends at the first zero byte or at the block's size, so a block without a terminator
    // is not read past its end.
    GmLock<char> t(h);
    return t ? std::string(t.get(), strnlen(t.get(), gmSize(h))) : std::string();
}

std::string linkPath(HWND w, const InputBoxRec* box)
{
    GmHandle full = ibLinkPath(w, box);
    std::string path = linkTextOf(full);
    gmFree(full);
    return path;
}

std::string keyName(const InputBoxRec* box)
{
    // The name is copied as 32 raw bytes; the 33rd, zero from the initialiser, ends a name that
    // fills them all.
    char key[33] = "";
    memcpy(key, box->name, 32);
    return key;
}
}  // namespace

bool plDropDownObjLink(HWND w, InputBoxRec* box)
{
    if (!box || box->kind == kKindCell) return false;
    if (!rwsCheckObjLink(w, box)) return false;
    fisCommitValues(w);
    const std::string path = linkPath(w, box);
    if (path.empty()) return false;
    GmHandle keyText = dbuKeyText(w, path.c_str(), keyName(box).c_str(), box->keyList, '\n');
    std::string keys = linkTextOf(keyText);
    gmFree(keyText);
    while (!keys.empty() && keys.back() == '\n') keys.pop_back();
    // A text of nothing but separators has been stripped to empty by now and opens no list.
    if (keys.empty()) return false;
    // For data types other than 3 and 14 this stays empty, and the list opens without a current
    // text.
    char current[256] = "";
    if (box->value && (box->dataType == 3 || box->dataType == 14))
        valToText(current, sizeof current, box->value, box->format);
    GmHandle list = gmFromStr(keys.c_str());
    const bool shown = list && plShowDropDown(w, box, list, '\n', current[0] ? current : nullptr, 1, kPlObjLinkId);
    gmFree(list);
    return shown;
}

int plOnObjLinkSelect(HWND w, WPARAM wp, LPARAM lp)
{
    GmHandle chosen = cbInplaceNotify(wp, reinterpret_cast<HWND>(lp));
    if (!chosen) return 0;
    const std::string text = linkTextOf(chosen);
    gmFree(chosen);
    const int16_t n = fisCurBox(w);
    // The record is copied so that its kind, name and link can still be read after the list is
    // unlocked.
    InputBoxRec box = {};
    if (const InputBoxRec* b = ibLockBox(w, n)) {
        box = *b;
        ibUnlockList(w);
    } else {
        return 0;
    }
    if (box.kind == kKindCell) return 0;
    SetFocus(w);
    ibEndTextEdit(w, 1);
    ibSetValueTextAt(w, n, text.c_str(), static_cast<int32_t>(text.size()) + 1);
    InvalidateRect(w, nullptr, FALSE);
    if (!text.empty()) {
        const std::string path = linkPath(w, &box);
        char name[33] = "";
        GmHandle image = path.empty() ? nullptr
                                      : dbuFindRcdByText(path.c_str(), keyName(&box).c_str(), text.c_str(), name);
        // The packet takes the image over and borrows the FormID.
        GmHandle formId = image ? ibLinkFormId(&box) : nullptr;
        GmHandle xfer = image ? rcdNewXfer(formId, nullptr, image, name) : nullptr;
        if (xfer) {
            rcdImportXferPacket(w, xfer);
            rcdFreeXfer(xfer);
        } else {
            gmFree(image);
        }
        // The packet only borrowed the FormID, so it is freed after the packet is gone.
        gmFree(formId);
    }
    wsSetModified(w);
    return 1;
}
