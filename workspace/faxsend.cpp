// Fax jobs.
#include "workspace/faxsend.h"
#include "foundation/fax.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/prnjob.h"
#include "workspace/prnrun.h"

bool faxSendPages(HWND doc, bool noDialog)
{
    if (!faxIsReady()) {
        msgMessageId(doc, kFaxTextNotSetUp, MB_OK);
        return false;
    }
    char path[kFlPathMax];
    if (!faxFilePath(path)) return false;
    // A file that cannot be read now gets the set-up once; the job runs only
    // on a port that was really switched in, so the stored printer is never
    // exchanged back with nothing.
    if (!faxSwitchPort(doc, path, true)) {
        if (!faxSetup(doc) || !faxSwitchPort(doc, path, true)) {
            msgError(doc, "Failed to setup fax port");
            return false;
        }
    }
    bool ok = prnOutputPages(doc, kPrnJobFax, noDialog);
    faxSwitchPort(doc, path, false);
    return ok;
}
