// Paragraph commands of the open edit (alignment, line spacing, selecting
// the paragraph) and the case commands.
#include "editor/txfmtcmds.h"
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"
#include "editor/txpara.h"
#include "editor/txredraw.h"
#include "editor/txsel.h"
#include "editor/txspan.h"
#include "editor/txtype.h"
#include "editor/txundo.h"
#include "foundation/valdlg.h"
#include "richtext/txcode.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The paragraphs a command changes: from the first line of the paragraph
// that holds the selection start (or the caret) through `last`; a selection
// that ends at the very start of a paragraph leaves that paragraph out
// (endsAtStart). `next` is the line after the range, none at the text end.
struct ParaRange {
    GmHandle first = nullptr;
    GmHandle last = nullptr;
    GmHandle next = nullptr;
    bool endsAtStart = false;
};

bool paraRangeOf(ParaRange* r)
{
    TxPos a, b;
    if (!txGetSelRange(&a, &b)) {
        txGetCaretPos(&a);
        b = a;
    }
    if (!a.line) return false;
    r->first = txParaFirstLine(a.line);
    if (b.line != a.line && txIsParaStart(&b) && txParaFirstLine(b.line) != r->first) {
        r->endsAtStart = true;
        r->last = txPrevLineRec(b.line);
    } else {
        r->last = txParaLastLine(b.line);
    }
    r->next = txNextLineRec(r->last);
    return r->first && r->last;
}

int32_t valueOf(const TxFmtState& st, int kind) { return kind == kTxAlign ? st.align : st.lineSpacing; }

// The value in force at the start of the paragraph of the line (after its
// opening codes).
int32_t paraValue(GmHandle line, int kind)
{
    TxPos p = {line, 0};
    {
        GmLock<TxLine> l(line);
        if (l) p.offset = txSkipCodes(txLineBytes(l.get()), 0);
    }
    TxFmtState st;
    txStateAt(&p, &st);
    return valueOf(st, kind);
}

// Adds n to a position on the line that stands past its start.
void shiftOnLine(TxPos* p, GmHandle line, int32_t n)
{
    if (p->line == line && p->offset > 0) p->offset += n;
}

// Writes kind's value at the very start of the range's first paragraph,
// its codes of the kind inside the range removed first.
bool rewriteRange(const ParaRange& r, int kind, int32_t value)
{
    TxPos start = {r.first, 0};
    TxPos end = {r.last, txLineLen(r.last)};
    txRemoveSpanCodes(&start, &end, kind, false, false);
    char code[kTxMaxCode];
    const int32_t n = txPutShortCode(code, kind, static_cast<int16_t>(value));
    TxPos caret, sa, sb;
    txGetCaretPos(&caret);
    const bool sel = txGetSelection(&sa, &sb);
    if (!txLineInsert(r.first, 0, code, n)) return false;
    shiftOnLine(&caret, r.first, n);
    if (caret.line) txSetCaret(caret.line, caret.offset);
    if (sel) {
        shiftOnLine(&sa, r.first, n);
        shiftOnLine(&sb, r.first, n);
        txSetSelection(&sa, &sb);
    }
    return true;
}

// Alignment (45) or line spacing (46) over the paragraph range.
int setParaValue(HWND window, const ParaRange& r, int kind, int32_t value)
{
    // The paragraph after the range keeps what it has: its own value is
    // written at its start, so the change cannot spread into it. The undo
    // snapshot reaches through that paragraph so Undo gives back its bytes.
    GmHandle snapLast = r.next ? txParaLastLine(r.next) : r.last;
    GmHandle before = txPrevLineRec(r.first);
    GmHandle after = txNextLineRec(snapLast);
    GmHandle snapshot = txGetLinesText(r.first, snapLast);
    if (!snapshot) return 0;
    txBeginChange();
    txNoteLineGeom(r.first);
    txUndoRecord(kTxUndoPara, snapshot);
    txSetUndoParaLines(before, after, static_cast<int16_t>(kind), r.endsAtStart ? 1 : 0);
    if (r.next) txStampPara(r.next, kind);
    if (!rewriteRange(r, kind, value)) {
        txDropUndo(window, 1);
        return 0;
    }
    txRefreshLines(r.first, snapLast);
    if (txEditWraps()) txReflow(r.first, snapLast);
    txAddDirtyLines(r.first, kind == kTxSpacing ? txGetLastLine() : snapLast);
    txAddLinesRect(r.first);
    txMarkModified(window);
    return 1;
}

}  // namespace

int txSetParaAlign(HWND window, int align)
{
    if (!txGetEditObj()) return 0;
    ParaRange r;
    if (!paraRangeOf(&r)) return 0;
    return setParaValue(window, r, kTxAlign, align);
}

int txLineSpacingCmd(HWND window)
{
    if (!txGetEditObj()) return 0;
    ParaRange r;
    if (!paraRangeOf(&r)) return 0;
    int32_t now = paraValue(r.first, kTxSpacing);
    uint8_t spacing = static_cast<uint8_t>(now > 0 ? now : 4);
    if (!dlgLineSpacing(window, &spacing)) return 0;
    return setParaValue(window, r, kTxSpacing, spacing);
}

int txSelectParagraph(HWND window)
{
    if (!txGetEditObj()) return 0;
    ParaRange r;
    if (!paraRangeOf(&r)) return 0;
    txHideSel(window);
    const TxPos start = {r.first, 0};
    const TxPos end = r.next ? TxPos{r.next, 0} : TxPos{r.last, txLineLen(r.last)};
    txSetSel(start, end);
    txSetCaret(end.line, end.offset);
    txSetCaretAtSelStart(0);
    txInvertSel(window, nullptr);
    return 1;
}

int txCaseCmd(HWND window, int id)
{
    if (!txGetEditObj() || (id != 487 && id != 488 && id != 497)) return 0;
    TxPos a, b;
    if (!txGetSelRange(&a, &b)) return 0;
    txUndoRecord(kTxUndoCase, nullptr);
    if (!txGetUndoData()) {
        txDropUndo(window, 1);
        return 0;
    }
    txBeginChange();
    const int codePage = 0;
    for (GmHandle h = a.line; h; h = txNextLineRec(h)) {
        GmLock<TxLine> l(h);
        char* s = txLineBytes(l.get());
        const int32_t n = l->info.n;
        const int32_t from = h == a.line ? std::min(a.offset, n) : 0;
        const int32_t to = h == b.line ? std::min(b.offset, n) : n;
        if (to > from) {
            std::string part(s + from, static_cast<size_t>(to - from));
            if (id == 487) txstrupr(&part[0], codePage);
            else if (id == 488) txstrlwr(&part[0], codePage);
            else txstrcapwords(&part[0], codePage);
            // The conversions keep the length: codes and trail bytes stay.
            memcpy(s + from, part.data(), part.size());
        }
        if (h == b.line) break;
    }
    txRefreshLines(a.line, b.line);
    if (txEditWraps()) txReflow(a.line, b.line);
    txAddDirtyLines(a.line, txParaLastLine(b.line));
    txAddLinesRect(a.line);
    txMarkModified(window);
    return 1;
}
