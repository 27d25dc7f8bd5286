// The pages of another page file read one at a time, for bringing a page of
// it into the form being edited.
#include "model/pfile.h"
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "model/pgs.h"

GmHandle qzfReadPageNames(HWND owner, const char* path, GmHandle dir, int count)
{
    if (count < 0) count = 0;
    // The directory came from the same file: an entry count it does not
    // hold is a damaged file, not a longer list.
    const int held = dir ? static_cast<int>(gmSize(dir) / sizeof(PageEntry)) : 0;
    if (count > held) count = held;
    // Numbered ("2. Details"): the page chooser takes the index from the
    // number, so pages without a title or with equal titles stay apart.
    return qzfPageTitlesInFile(owner, path, dir, count, true);
}

GmHandle qzfReadPageOf(HWND owner, const char* path, GmHandle dir, int index)
{
    if (!path || !path[0] || !flExists(path)) {
        flReportError(owner, path, kFlErrMissing);
        return nullptr;
    }
    GmHandle page = qzfReadPageNamed(owner, path, dir, index);
    // The block reader has told what was wrong with the bytes; an entry
    // that is not in the directory at all is told here.
    if (!page && (!dir || index < 0 || static_cast<uint32_t>(index) >= gmSize(dir) / sizeof(PageEntry)))
        flReportError(owner, path, kFlErrReadFailed);
    return page;
}
