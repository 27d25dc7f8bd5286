// The data-options fields that the page view and its document window read.
#include "formlogic/fdolink.h"
#include "formlogic/fdo.h"

GmHandle fdoGetLinkText(GmHandle form) { return fdoGetDsLink(form); }

uint32_t fdoGetDisplayFlags(GmHandle form) { return fdoGetOptionWord(form); }

int16_t fdoGetDisplayAlign(GmHandle form)
{
    FormDataOptions r;
    return fdoRead(form, &r) ? r.viewAlign : 0;
}
