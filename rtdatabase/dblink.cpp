// Asking for another database for a database link.
#include "rtdatabase/dblink.h"
#include <cstring>
#include <string>
#include "foundation/gm.h"
#include "foundation/gmtext.h"
#include "rtdatabase/rcdlink.h"

// Lets the dialog edit a handle holding the link text and copies the result back. Whenever the
// answer is false, ref is unchanged.
bool dbAskLinkDb(HWND w, char* ref, int32_t size)
{
    if (!ref || size <= 1 || !ref[0]) return false;
    GmHandle link = gmFromStr(ref);
    if (!link) return false;
    bool token = false;
    const bool chosen = rcdEditDbLink(w, &link, &token) == 1;
    if (chosen) {
        const std::string text = gmStrText(link);
        // The NUL needs a byte too, so a text of exactly size characters is refused.
        if (static_cast<int32_t>(text.size()) >= size) {
            gmFree(link);
            return false;
        }
        memcpy(ref, text.c_str(), text.size() + 1);
    }
    gmFree(link);
    return chosen;
}
