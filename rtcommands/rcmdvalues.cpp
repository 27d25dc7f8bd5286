// Box values for the commands.
#include "rtcommands/rcmdvalues.h"
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibvalue.h"
#include "fillin/valconv.h"
#include "formlogic/fdb.h"
#include "foundation/valtext.h"

// Moves values between form boxes and the commands, and turns the field names in an argument into
// definition records. Boxes are reached by locking the page's box array, and each function that
// locks it unlocks it again before returning. Ownership differs: parsed lists and formatted texts
// are new blocks, values to store are taken over, and rcmdValueSource passes on the handle it
// gets.
const char* rcmdSplitFieldArg(GmHandle formId, const char* arg, const char* separators, GmHandle* list,
                              int16_t* count, int* error)
{
    if (list) *list = nullptr;
    if (count) *count = 0;
    if (error) *error = 0;
    if (!arg) return nullptr;
    const char* rest = separators && *separators ? strpbrk(arg, separators) : nullptr;
    std::string names = rest ? std::string(arg, rest) : std::string(arg);
    // Just one character is cut: for "a, b =" with "=" as separator, the names are "a, b".
    if (rest && !names.empty() && strchr(" \t,", names.back())) names.pop_back();
    int16_t found = 0, failed = 0;
    GmHandle fields = fdbParseFieldList(formId, names.c_str(), &found, &failed);
    // An unknown name only sets the error; the list is still handed over, so the caller must free
    // it in that case too.
    if (failed && error) *error = -1;
    if (list) *list = fields;
    else gmFree(fields);
    if (count) *count = fields ? found : 0;
    return rest;
}

int rcmdBoxText(HWND w, int16_t page, int16_t box, char* out)
{
    if (!out) return 0;
    out[0] = '\0';
    InputBoxRec* b = ibLockPageBox(w, page, box);
    if (!b) return 0;
    char text[256] = "";
    if (valKind(b->value) == kValText) valCopyText(b->value, text, sizeof text);
    ibUnlockPageBoxes(w, page);
    std::string t(text);
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return 0;
    t = t.substr(a, t.find_last_not_of(' ') - a + 1);
    // Cut after trimming, so leading blanks do not use up the 31 characters; with the NUL the text
    // fills the 32 bytes of out at most.
    if (t.size() > 31) t.resize(31);
    memcpy(out, t.c_str(), t.size() + 1);
    return 1;
}

GmHandle rcmdBoxValueText(const InputBoxRec* box)
{
    if (!box) return nullptr;
    const int16_t kind = valKind(box->value);
    // The range test relies on the order of the kinds: whatever lies between kValShort and
    // kValState counts as a number.
    const bool number = (kind >= kValShort && kind <= kValState) || kind == kValDecimal || kind == kValDecimal2;
    return number ? valAsText(box->value, box->format) : nullptr;
}

int rcmdStoreBoxValue(HWND w, int16_t page, int16_t box, GmHandle value)
{
    InputBoxRec* b = ibLockPageBox(w, page, box);
    if (!b) {
        // The value was handed over, so it must be freed even when there is no box to take it.
        gmFree(value);
        return 2;
    }
    const int16_t r = ibStoreValue(b, value);
    ibUnlockPageBoxes(w, page);
    return r == 1 ? 1 : 2;
}

GmHandle rcmdValueSource(HWND w, int16_t box, int16_t field)
{
    // The box goes before the field: box 3 with field 7 reads the box, -1 with 7 the field, and -1
    // with -1 the command buffer.
    if (box >= 0) return ibGetValue(w, box);
    if (field >= 0) return ibGetFieldValue(w, field);
    return fisGetCmdBuffer(w, nullptr);
}
