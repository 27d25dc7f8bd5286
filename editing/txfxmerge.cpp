// Merging the texts of a group or chain into one text object, in reading
// order, each following text after a hard return.
#include "editing/txfx.h"
#include <algorithm>
#include <vector>
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "richtext/txcode.h"
#include "richtext/txlayout.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {

// Appends the text (its line layout left out, which the merged text makes
// afresh); false when a text that is there could not be read.
bool appendText(std::vector<char>* buf, GmHandle member, bool withBase)
{
    if (txGetTextLen(member) <= 0) return true;
    GmHandle text = withBase ? txGetTextWithBase(member) : txGetText(member);
    if (!text) return false;
    std::vector<char> part;
    {
        GmLock<char> t(text);
        const int32_t n = t ? txCheckText(t.get(), static_cast<int32_t>(gmSize(text))) : -1;
        if (n >= 0) part.assign(t.get(), t.get() + n);
    }
    gmFree(text);
    part.push_back(0);
    txStripLayout(part.data());
    buf->insert(buf->end(), part.data(), part.data() + txstrlen(part.data()));
    return true;
}

// The merged text, unlinked; none without memory (nothing made is left).
GmHandle mergedOf(HWND ws, const std::vector<GmHandle>& texts)
{
    GmHandle merged = obDupRecord(texts.front());
    if (!merged) return nullptr;
    {
        GmLock<ObjRec> r(merged);
        obClearLinks(r.get());
    }
    std::vector<char> buf;
    bool ok = appendText(&buf, texts.front(), false);
    PageRect all;
    obGetRect(texts.front(), &all);
    for (size_t i = 1; ok && i < texts.size(); ++i) {
        buf.push_back('\r');
        ok = appendText(&buf, texts[i], true);
        PageRect rc;
        obGetRect(texts[i], &rc);
        all = {std::min(all.left, rc.left), std::min(all.top, rc.top), std::max(all.right, rc.right),
               std::max(all.bottom, rc.bottom)};
    }
    buf.push_back(0);
    const int32_t len = ok ? txCheckText(buf.data()) : -1;
    if (len < 0 || !txStoreText(merged, buf.data(), len)) {
        obFreeTree(merged);
        return nullptr;
    }
    obSetRect(merged, &all);
    txRemeasureLines(merged);
    return txRelayoutFitEx(ws, merged, false);
}

} // namespace

int txfxMergeGroup(HWND ws, GmHandle group)
{
    std::vector<GmHandle> texts;
    for (GmHandle m = obGetFirstChild(group); m; m = obGetNextSibling(m)) {
        if (obGetType(m) != kObtText) {
            msgError(ws, "To merge text, the group or chain obeject must contains text objects only");
            return 0;
        }
        texts.push_back(m);
    }
    if (texts.empty()) return 0;
    udClear(ws);
    obSetSortTolerance(0, true);
    std::stable_sort(texts.begin(), texts.end(), [](GmHandle a, GmHandle b) { return obCmpReadingOrder(a, b) < 0; });
    GmHandle merged = mergedOf(ws, texts);
    if (!merged) return 0;
    if (!udRecord(ws, group, nullptr, kUdReplace, 0)) {
        obFreeTree(merged);
        return 0;
    }
    obInvalidate(ws, group);
    // The merged text is a new record: it becomes current keeping the step.
    wsReplaceObj(ws, group, merged);
    selSetCurrentEx(ws, merged, true);
    selSelectObj(ws, merged);
    obInvalidate(ws, merged);
    wsSetModified(ws);
    return 1;
}
