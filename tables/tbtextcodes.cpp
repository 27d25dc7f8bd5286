// Stripping font codes from cell texts in two steps: copy, then store.
#include "tables/tbtextcodes.h"
#include "richtext/txcode.h"
#include "tables/tbedit.h"

TbStrippedTexts::~TbStrippedTexts() { release(); }

// Emptying the list after freeing keeps a later call, such as the destructor's, from freeing the
// handles again.
void TbStrippedTexts::release()
{
    for (Held& h : held_) gmFree(h.text);
    held_.clear();
}

bool TbStrippedTexts::take(const std::vector<TbCellPos>& cells, TbStrip what)
{
    release();
    for (const TbCellPos& p : cells) {
        // Cells without text are left out, so store() does not touch them.
        if (tbTextLength(p.column, p.row) <= 0) continue;
        GmHandle t = tbTextDup(p.column, p.row);
        if (!t) {
            // Drops the copies made so far, so a store() after a failed take() writes nothing.
            release();
            return false;
        }
        {
            GmLock<char> s(t);
            if (what == kTbStripFont)
                txRemoveFontCodes(s.get());
            else
                txRemoveCodes(s.get(), kTxHeight);
        }
        held_.push_back({p, t});
    }
    return true;
}

bool TbStrippedTexts::store()
{
    bool done = true;
    for (const Held& h : held_) {
        GmLock<char> s(h.text);
        tbPutText(h.at.column, h.at.row, s.get());
        const int32_t n = txstrlen(s.get());
        // A stored text counts its closing NUL, so 5 bytes of text must show a length of 6, while
        // an empty one must show 0. Any other length means the text was not stored, and the
        // remaining texts are still tried.
        if (tbTextLength(h.at.column, h.at.row) != (n ? n + 1 : 0)) done = false;
    }
    release();
    return done;
}
