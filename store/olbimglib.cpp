// The library reader of the imaging layer: a picture reference naming a
// library file and an entry paints that entry's object.
#include "store/olb.h"
#include "graphics/imglayer.h"

namespace {
GmHandle readEntry(const char* path, const char* entry) { return olbReadObjByName(nullptr, path, "OLB", entry); }
}  // namespace

void olbInstallImgLibHooks()
{
    static const ImgLibHooks hooks = {olbIsLibExt, readEntry};
    imgSetLibHooks(&hooks);
}
