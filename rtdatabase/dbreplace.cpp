// The written file in place of the old one, the old one kept until then.
#include "rtdatabase/dbreplace.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"

int dbReplaceFile(const char* made, const char* target)
{
    if (!made || !target || !made[0] || !target[0]) return kDbReplaceFailed;
    char backup[kFlPathMax] = "";
    if (flExists(target)) {
        if (flIsReadOnly(target)) return kDbReplaceProtected;
        if (!flTempNameBeside(backup, target) || !flRename(target, backup)) return kDbReplaceProtected;
    }
    if (!flRename(made, target)) {
        if (backup[0]) flRename(backup, target);
        return kDbReplaceFailed;
    }
    if (backup[0]) flDelete(backup);
    return kDbReplaceOk;
}
