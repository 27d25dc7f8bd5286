// punt and punt2: one field's value, or every field of the form, passed to
// the form of another file, which is opened when it is not open yet. The
// receiving form takes each value into its field of the same name. And
// transferdata: the values a hand-over brought from the form that opened
// this one.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fiserror.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibinplace.h"
#include "foundation/flpath.h"
#include "foundation/mwrec.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdstore.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmddispatch.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdpuntpkt.h"
#include "rtcommands/rcmdscript.h"
#include "rtcommands/rcmdstate.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
enum : int16_t { kIdPuntCmd = 20377 };
enum : WPARAM { kPuntCmdTakeHandOver = 9731 };

// The reference of a box as a command writes it: its name, with the cell
// ("T(B3)") for a cell of a table.
std::string referenceOf(const InputBoxRec& b)
{
    std::string ref = b.name;
    if (b.column == kIbNotInTable || b.column == kIbTableHead || b.column < 0 || b.row < 0) return ref;
    std::string letters;
    int col = b.column;
    if (col >= 26) letters += static_cast<char>('A' + col / 26 - 1);
    letters += static_cast<char>('A' + col % 26);
    return ref + "(" + letters + std::to_string(b.row + 1) + ")";
}

// Stores a copy of the value into the target's box of that reference;
// true when it was stored.
bool storeInto(HWND target, const std::string& ref, GmHandle value, bool reloadEdit)
{
    int16_t page = -1;
    InputBoxRec box;
    if (!value || !rcmdFindBox(target, ref.c_str(), nullptr, &page, &box, nullptr)) return false;
    GmHandle copy = gmDup(value);
    if (!copy) return false;
    rcmdStoreNoting(target, page, box, copy);
    if (reloadEdit && page == wsGetCurPageIndex(target) && fisGetEditBox(target) == box.index) ibReloadEdit(target);
    return true;
}

}  // namespace

int16_t rcmdPunt(const RcmdCall& c)
{
    const bool punt = c.id == kIdPuntCmd;
    const std::string arg = rcmdTrimArg(c.arg);
    if (arg.empty()) {
        rcmdReportError(c.page, "Syntax error in punt command.", nullptr);
        return kRcmdFailed;
    }
    if (ibCommitEdit(c.page) < 0) {
        fisShowLastError(c.page);
        return kRcmdFailed;
    }
    std::string file = arg, fieldRef;
    const size_t comma = arg.find(',');
    if (comma != std::string::npos) {
        fieldRef = rcmdTrimArg(arg.substr(0, comma).c_str());
        file = rcmdTrimArg(arg.substr(comma + 1).c_str());
    }
    // The packet: one field's name and value, or the whole record.
    PuntPacket packet = {static_cast<int32_t>(sizeof(PuntPacket)), 0, nullptr, nullptr};
    if (!fieldRef.empty()) {
        int16_t page = -1;
        InputBoxRec box;
        if (rcmdFindBox(c.page, fieldRef.c_str(), nullptr, &page, &box, nullptr)) {
            if (InputBoxRec* b = ibLockPageBox(c.page, page, box.index)) {
                if (b->value) packet = puntNewPacket(referenceOf(*b).c_str(), gmDup(b->value));
                ibUnlockPageBoxes(c.page, page);
            }
        }
        if (!packet.value) {
            puntFreePacket(&packet);
            return kRcmdFailed;
        }
    }
    struct PacketGuard {
        PuntPacket* p;
        ~PacketGuard() { puntFreePacket(p); }
    } guard{&packet};
    if (file.empty()) return kRcmdFailed;
    char path[kFlPathMax] = "";
    if (!flResolvePathBuf(path, file.c_str(), c.base ? c.base : "") || !flNormalizePath(path)) return kRcmdFailed;

    HWND frame = mwGetFrame();
    HWND target = mwFindDocWs(frame, path);
    bool opened = false;
    if (!target) {
        target = rcmdHost().openForm(frame, path);
        opened = target != nullptr;
    } else if (target && punt) {
        mwActivateDoc(frame, path);
    }
    // Opening may have run the source's scripts or closed it.
    if (!IsWindow(c.page)) return kRcmdFailed;
    if (!target) {
        char text[kFlPathMax + 64];
        snprintf(text, sizeof text, "Failed to open punt target file: %s", path);
        rcmdReportError(c.page, text, nullptr);
        return kRcmdFailed;
    }
    if (target == c.page) return kRcmdFailed;
    bool moved = false;
    if (packet.value) {
        moved = puntSetField(c.page, &packet, target, punt);
    } else {
        GmHandle image = rcdMakeImage(c.page);
        moved = image && puntSendRecord(c.page, image, target, false) != 0;
        gmFree(image);
    }
    if (!moved) return kRcmdFailed;
    rcmdSetTargetFile(c.page, path);
    if (!punt) {
        // The user stays on the source form.
        char own[kFlPathMax] = "";
        if (wsGetFileName(c.page, own) && own[0]) mwActivateDoc(frame, own);
    }
    if (opened && punt) {
        PostMessageA(frame, WM_COMMAND, kPuntCmdTakeHandOver, 0);
        return kRcmdOpening;
    }
    return kRcmdDone;
}

namespace {
bool sameBlock(GmHandle a, GmHandle b)
{
    if (!a || !b || gmSize(a) != gmSize(b)) return false;
    GmLock<char> x(a), y(b);
    return x && y && memcmp(x.get(), y.get(), gmSize(a)) == 0;
}

// The image's value of the field named so in the identity block into this
// form's box of that name; true when it was stored.
bool takeNamed(HWND w, GmHandle image, GmHandle formId, const std::string& name, bool* any)
{
    GmHandle v = rcdGetNamedValue(image, formId, name.c_str());
    const bool stored = v && storeInto(w, name, v, true);
    gmFree(v);
    if (stored && any) *any = true;
    return stored;
}

// Every named box of every page of this form from the image, by name.
bool takeByName(HWND w, GmHandle image, GmHandle formId)
{
    bool any = false;
    const int16_t pages = wsGetPageCount(w);
    for (int16_t p = 0; p < pages; ++p) {
        int16_t count = 0;
        if (!fisGetPageBoxes(w, p, &count)) continue;
        for (int16_t i = 0; i < count; ++i) {
            InputBoxRec* b = ibLockPageBox(w, p, i);
            if (!b) break;
            const InputBoxRec copy = *b;
            ibUnlockPageBoxes(w, p);
            if (copy.column != kIbNotInTable || !copy.name[0]) continue;
            takeNamed(w, image, formId, copy.name, &any);
        }
    }
    return any;
}
}  // namespace

int16_t rcmdTransferData(const RcmdCall& c)
{
    GmHandle formId = nullptr;
    GmHandle image = rcmdHost().getHandOverRecord(c.frame, &formId);
    if (image && formId && c.page) {
        if (!rcmdTrimArg(c.arg).empty()) {
            std::vector<std::string> names;
            rcmdFieldNames(c.arg, &names);
            for (const std::string& name : names) takeNamed(c.page, image, formId, name, nullptr);
        } else {
            GmHandle own = fisDupFormId(c.page);
            // The same layout loads whole; another goes field by field by name.
            if (sameBlock(own, formId)) {
                if (rcdImportImage(c.page, image) == 1) wsSetModified(c.page);
            } else {
                takeByName(c.page, image, formId);
            }
            gmFree(own);
        }
    }
    gmFree(image);
    gmFree(formId);
    return kRcmdDone;
}
