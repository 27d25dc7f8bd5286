// Cell ranges through the clipboard. The clipboard may hold anything another
// process put there: the packed tree is read only within its block and the
// unpacked table is checked again before its cells are used.
#include "tables/tbcellclip.h"
#include <cstring>
#include "foundation/wnd.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "tables/tbcliphooks.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbrange.h"
#include "tables/tbsel.h"

namespace {
const int16_t kTable = 45, kReportTable = 54;
// The packed root's record begins after the block's length; its type word
// follows the record's own length.
const uint32_t kRootTypeAt = 4 + 4;

UINT objFormat()
{
    const TbClipHooks& h = tbGetClipHooks();
    return h.objFormat ? h.objFormat() : 0;
}

class ClipGuard {
public:
    explicit ClipGuard(HWND owner) : open_(wndOpenClipboard(owner)) {}
    ~ClipGuard()
    {
        if (open_) CloseClipboard();
    }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;
    explicit operator bool() const { return open_; }
private:
    bool open_;
};

// The locked clipboard block of the format for the guard's life.
class ClipData {
public:
    explicit ClipData(UINT format)
    {
        data_ = format ? GetClipboardData(format) : nullptr;
        p_ = data_ ? static_cast<const unsigned char*>(GlobalLock(data_)) : nullptr;
        held_ = p_ ? static_cast<uint32_t>(GlobalSize(data_)) : 0;
    }
    ~ClipData()
    {
        if (p_) GlobalUnlock(data_);
    }
    ClipData(const ClipData&) = delete;
    ClipData& operator=(const ClipData&) = delete;
    const unsigned char* get() const { return p_; }
    uint32_t held() const { return held_; }
private:
    HANDLE data_ = nullptr;
    const unsigned char* p_ = nullptr;
    uint32_t held_ = 0;
};
}  // namespace

bool tbCopyRangeToClip(HWND view)
{
    TbCell a, e;
    const TbClipHooks& h = tbGetClipHooks();
    if (!h.copyObj || !tbSelGet(&a, &e)) return false;
    if (tbHasCurCell()) tbFlushCellEdit(view);
    GmHandle obj = tbCopySelectedToObj(&a, &e);
    if (!obj) return false;
    const bool ok = h.copyObj(view, obj);
    obFreeTree(obj);
    return ok;
}

bool tbCanPasteCells(HWND view)
{
    const UINT format = objFormat();
    if (!format) return false;
    ClipGuard open(view);
    if (!open || !IsClipboardFormatAvailable(format)) return false;
    ClipData d(format);
    if (!d.get() || d.held() < kRootTypeAt + 2) return false;
    int16_t type;
    memcpy(&type, d.get() + kRootTypeAt, 2);
    type = static_cast<int16_t>(type & 0x7FFF);
    return type == kTable || type == kReportTable;
}

bool tbPasteCells(HWND view)
{
    const UINT format = objFormat();
    if (!format || !tbGetEditTable()) return false;
    GmHandle obj = nullptr;
    {
        ClipGuard open(view);
        if (!open) return false;
        if (!IsClipboardFormatAvailable(format)) return false;
        ClipData d(format);
        if (d.get()) obj = obUnpackTreeBytes(d.get(), d.held());
    }
    if (!obj) return false;
    const bool ok = obGetType(obj) == tbGetEditType() && tbPasteTable(view, obj, kTbPasteSelSize);
    obFreeTree(obj);
    return ok;
}
