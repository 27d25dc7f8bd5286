// The field, condition and date commands' tests: a page of named boxes on
// the recorded page window, lines run straight through the dispatcher (so
// the command buffer survives between them), box values read back.
#pragma once
#include <string>
#include "fillin/fiserror.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmddispatch.h"
#include "rtcommands/rcmdexec.h"
#include "tests/rtcommands/rcmdtest_util.h"

namespace rcmdtest {
struct Commands : Recorded {
    int16_t line(const char* text)
    {
        std::string s = text;
        return rcmdDispatch(view, -1, &s[0], "C:\\forms\\");
    }
    int16_t script(const char* text) { return rcmdRunScript(view, -1, gmFromStr(text)); }
    // Box n of page 0: its text, or its number written with "%g"; "<none>"
    // without a value.
    std::string value(int16_t n, int16_t page = 0)
    {
        InputBoxRec* b = ibLockPageBox(view, page, n);
        if (!b) return "<no box>";
        GmHandle v = b->value;
        std::string out = "<none>";
        if (valKind(v) == kValText) {
            char text[512] = "";
            valCopyText(v, text, sizeof text);
            out = text;
        } else if (v) {
            double d = 0;
            char text[64];
            valGetDouble(v, &d);
            snprintf(text, sizeof text, "%g", d);
            out = text;
        }
        ibUnlockPageBoxes(view, page);
        return out;
    }
    std::string buffer()
    {
        GmHandle second = nullptr;
        GmHandle v = fisGetCmdBuffer(view, &second);
        if (!v) return "<none>";
        GmHandle t = valKind(v) == kValText ? v : second;
        char text[512] = "";
        if (t) valCopyText(t, text, sizeof text);
        return text;
    }
    std::string takeError()
    {
        const std::string e = lastError();
        fisClearLastError(view);
        return e;
    }
};
}  // namespace rcmdtest
