// Thin version: the field edit is the edit on any window with a check
// callback and the caret at the click.
#include "editor/txpend_field.h"
#include "editor/txanywnd.h"
#include "editor/txcaret.h"
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "editor/txgeom.h"

int txEditField(HWND window, GmHandle obj, int32_t limit, int16_t endId, LPARAM point, int repaint,
                TxEndCallback done)
{
    if (!window || !obj) return 0;
    if (txGetEditObj() && !txDetachEdit(txGetEditWnd(), 0, 0)) return 0;
    if (!txAttachEdit(window, obj, limit, endId, repaint)) return 0;
    txSetEndCallback(window, done);
    TxPos at;
    if (point && txHitTest(window, point, &at)) txSetCaretAt(&at);
    txShowEditCaret(window);
    return 1;
}
