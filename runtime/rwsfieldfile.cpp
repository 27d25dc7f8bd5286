// "Select File..." (9401) of the page window: the current picture, picture
// file or text file box chooses its file.
#include "fillin/fisstate.h"
#include "fillin/ibimage.h"
#include "fillin/ibquery.h"
#include "runtime/rwsfieldfile.h"

int rwsSelectFieldFile(HWND view, LPARAM)
{
    const int16_t n = fisCurBox(view);
    if (n < 0) return 0;
    switch (ibGetTypeFormat(view, n, nullptr)) {
    case kIbDtImage: return ibChooseImage(view, n) ? 1 : 0;
    case kIbDtImageFile: return ibChooseImageFile(view, n) ? 1 : 0;
    case kIbDtTextFile: return ibChooseTextFile(view, n) ? 1 : 0;
    default: return 0;
    }
}
