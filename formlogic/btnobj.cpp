// Button records: size, properties, label, the legacy action codes and the
// repeat test.
#include "formlogic/btnobj.h"
#include "formlogic/cmdtable.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/tag.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Reads, builds and edits button records kept in blocks that can move. Most readers go through
// BtnLock, which holds the lock for its scope and gives out the data only for a button that passes
// the checks of btnDataOf. Texts are copied out and answered as new blocks. btnSetProp changes the
// property list and then brings the lengths into line through btnCalcSizeOf; no lock may be held
// across it, and callers go on with the handle it answers. Commands come either from the stored
// text or from the action table, as the action code decides.
class BtnLock {
public:
    explicit BtnLock(GmHandle h) : lock_(h)
    {
        if (lock_ && lock_->type == kObtButton) data_ = btnDataOf(lock_.get());
    }
    ButtonData* get() const { return data_; }
    ObjRec* rec() const { return lock_.get(); }
private:
    GmLock<ObjRec> lock_;
    ButtonData* data_ = nullptr;
};

// The list follows the fixed part directly. Its contents can be relied on only after btnDataOf has
// checked the record.
const unsigned char* propList(const ButtonData* d) { return reinterpret_cast<const unsigned char*>(d) + kBtnFixedSize; }

// The property's bytes inside the locked record, or null.
const unsigned char* findProp(const BtnLock& b, uint32_t tag, int16_t* n)
{
    // With the tag's bit clear the length is not written, so the caller presets it.
    if (!b.get() || !(b.get()->propMask & tag)) return nullptr;
    *n = tagFindLen(propList(b.get()), b.get()->propCount, tag);
    return tagFindData(propList(b.get()), b.get()->propCount, tag);
}

// A property's text: its bytes up to the first NUL or its end.
std::string propText(GmHandle h, uint32_t tag, bool* present)
{
    BtnLock b(h);
    int16_t n = 0;
    const unsigned char* p = findProp(b, tag, &n);
    // Presence is told apart from emptiness: an empty property leads to an empty string block, a
    // missing one to null.
    if (present) *present = p != nullptr;
    if (!p || n <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
}

// The extra byte holds the NUL, so even an empty string gets a block; null means that the
// allocation failed. The caller owns the block.
GmHandle blockOf(const std::string& s)
{
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(s.size() + 1));
    if (!h) return nullptr;
    GmLock<char> p(h);
    memcpy(p.get(), s.c_str(), s.size() + 1);
    return h;
}

// With withText set, the command is the word, a blank and the stored text; otherwise the stored
// text is ignored.
struct ActionRow {
    int16_t code;
    const char* name;
    const char* word;    // null: no command
    bool withText;
};
// Several codes share a word, as 20, 73 and 74 all give "openfile", so a word cannot be turned
// back into its code. kBtnOwnList has no row because btnGetCommands handles it before looking
// here.
const ActionRow kActions[] = {
    {0, "Do Nothing", nullptr, false},
    {20, "Open File", "openfile", true},
    {73, "Open File, Page Name", "openfile", true},
    {74, "Open File, Page Number", "openfile", true},
    {21, "Exit", "exit", false},
    {40, "Go To File", "gofile", true},
    {70, "Go To File, Page Name", "gofile", true},
    {71, "Go To File, Page Number", "gofile", true},
    {46, "Close Form", "close", true},
    {61, "Go To Page Number", "gopagenum", true},
    {62, "Go To Page Name", "gopagename", true},
    {63, "Go To Next Page", "nextpage", false},
    {64, "Go To Previous Page", "prevpage", false},
    {65, "Go To First Page", "firstpage", false},
    {66, "Go To Last Page", "lastpage", false},
    {100, "Run Program", "sys", true},
    {101, "Play Sound File (.wav)", "play", true},
    {102, "Slide Show", "slideshow", true},
};

// The answer points into the static table: nothing to free, null for an unknown code.
const ActionRow* actionOf(int16_t code)
{
    for (const ActionRow& a : kActions)
        if (a.code == code) return &a;
    return nullptr;
}

// One id outside this set is enough for btnCanRepeat to refuse a command list: 20214 passes, 20215
// does not.
bool isGeometryId(int16_t id)
{
    return (id >= 20210 && id <= 20214) || id == 20219 || id == 20226;
}
}  // namespace

// Tests the signs, then the room, then the list itself, so the list is walked only within the
// record. With an 86-byte header, a 10-byte name and a record length of 300, 118 bytes remain for
// properties, and propBytes of 120 is refused. The object's type is not tested here; callers do
// that.
ButtonData* btnDataOf(ObjRec* r)
{
    ButtonData* d = reinterpret_cast<ButtonData*>(obDataAt(r, 0, kBtnFixedSize));
    if (!d || d->propBytes < 0 || d->propCount < 0) return nullptr;
    const int64_t at = int64_t(kObHeaderSize) + r->nameLen + kBtnFixedSize;
    const int64_t avail = int64_t(r->length) - at;
    if (avail < d->propBytes) return nullptr;
    if (!tagListValid(propList(d), static_cast<int32_t>(avail), d->propCount, d->propBytes, d->propMask))
        return nullptr;
    return d;
}

GmHandle btnNew(const char* name, const LOGFONTA* font, const PageRect* rect, int32_t backColour)
{
    const int32_t nameLen = name && name[0] ? static_cast<int32_t>(strlen(name)) + 1 : 0;
    // The length counts the NUL and is stored in one byte, so a name can have at most 254
    // characters.
    if (nameLen > 255) return nullptr;
    GmHandle h = gmNewCounted(kObHeaderSize + nameLen + kBtnFixedSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->type = kObtButton;
        r->layer = 1;
        r->nameLen = static_cast<uint8_t>(nameLen);
        r->xScale = r->yScale = kObScaleOne;
        r->fillKind = 1;
        r->backColor = backColour == 0xFFFFFF ? 0xC0C0C0 : backColour;
        if (nameLen) memcpy(reinterpret_cast<char*>(r.get()) + kObHeaderSize, name, nameLen);
        ButtonData* d = reinterpret_cast<ButtonData*>(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + nameLen);
        d->ownLength = kBtnFixedSize;
        d->align = kBtnAlignCentred;
        d->border = kBtnBorderRect;
        if (font) d->font = *font;
    }
    // Done after the lock's block has ended, since obSetRect works on the handle.
    if (rect) obSetRect(h, rect);
    return h;
}

// Derives both lengths from propBytes: a 10-byte name and 20 property bytes give an own length of
// 106 and a record of 86 + 10 + 106 = 202. The record length can only shrink or stay here. A
// record that fails the checks answers its stored length, null answers 0.
int32_t btnCalcSize(ObjRec* r)
{
    ButtonData* d = btnDataOf(r);
    if (!d) return r ? r->length : 0;
    d->ownLength = kBtnFixedSize + d->propBytes;
    const int32_t n = kObHeaderSize + r->nameLen + d->ownLength;
    if (n > r->length) return r->length;
    r->length = n;
    return n;
}

int32_t btnCalcSizeOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r && r->type == kObtButton ? btnCalcSize(r.get()) : 0;
}

// Works out where the property mask and the list lie as offsets, not pointers, because tagSetInRec
// may move the block. A record that is no valid button, or data that is too long, returns the
// handle untouched.
GmHandle btnSetProp(GmHandle h, uint32_t tag, const void* data, int32_t length)
{
    int32_t head, list;
    {
        BtnLock b(h);
        if (!b.get() || length > kTagEntryMaxData) return h;
        head = kObHeaderSize + b.rec()->nameLen + static_cast<int32_t>(offsetof(ButtonData, propMask));
        list = kObHeaderSize + b.rec()->nameLen + kBtnFixedSize;
    }
    // Zero and negative lengths both become 0 with null data, which removes the property.
    const int16_t n = static_cast<int16_t>(length > 0 ? length : 0);
    GmHandle r = tagSetInRec(h, true, head, list, n ? data : nullptr, n, tag);
    if (!r) return h;
    // The list has changed size, so the own length and the record length must follow.
    btnCalcSizeOf(r);
    return r;
}

// Hands on the entry without going through propText, so a text need not end in a NUL; callers
// should bound their reading by the block's size.
GmHandle btnGetPropDup(GmHandle h, uint32_t tag)
{
    BtnLock b(h);
    if (!b.get() || !(b.get()->propMask & tag)) return nullptr;
    return tagFindDup(propList(b.get()), b.get()->propCount, tag);
}

// From then on btnGetCommands answers the stored command text as it stands instead of building a
// command from a table word.
void btnSetOwnList(GmHandle h)
{
    BtnLock b(h);
    if (b.get()) b.get()->action = kBtnOwnList;
}

// Locks by hand rather than with BtnLock, because the lock has to outlast the call. The caller
// owes one unlock for a non-null answer and none for null. A label without a NUL in its entry is
// refused, since the caller gets no length.
const char* btnLockLabel(GmHandle h)
{
    ObjRec* r = static_cast<ObjRec*>(gmLock(h));
    if (!r) return nullptr;
    const char* answer = nullptr;
    if (r->type == kObtButton) {
        ButtonData* d = btnDataOf(r);
        if (d && (d->propMask & kBtnLabelTag)) {
            const int16_t n = tagFindLen(propList(d), d->propCount, kBtnLabelTag);
            const unsigned char* p = tagFindData(propList(d), d->propCount, kBtnLabelTag);
            if (p && n > 0 && memchr(p, 0, static_cast<size_t>(n))) answer = reinterpret_cast<const char*>(p);
        }
    }
    if (!answer) gmUnlock(h);
    return answer;
}

GmHandle btnGetLabelDup(GmHandle h)
{
    bool present = false;
    std::string s = propText(h, kBtnLabelTag, &present);
    return present ? blockOf(s) : nullptr;
}

// Answers the stored text whatever the action code: for code 61 just the page number, where
// btnGetCommands would put the command word before it.
GmHandle btnGetLinkDup(GmHandle h)
{
    bool present = false;
    std::string s = propText(h, kBtnCommandTag, &present);
    return present ? blockOf(s) : nullptr;
}

int16_t btnGetAction(GmHandle h)
{
    BtnLock b(h);
    return b.get() ? b.get()->action : static_cast<int16_t>(0);
}

bool btnIsDefault(GmHandle h)
{
    BtnLock b(h);
    return b.get() && (b.get()->options & kBtnDefault);
}

// Code 61 with "3" gives "gopagenum 3"; code 63 gives "nextpage" whatever the text. A null text
// leaves the word and its blank. Code 0 and unknown codes answer null.
GmHandle btnActionText(int16_t code, const char* text)
{
    const ActionRow* a = actionOf(code);
    if (!a || !a->word) return nullptr;
    std::string s = a->word;
    if (a->withText) {
        s += ' ';
        if (text) s += text;
    }
    return blockOf(s);
}

const char* btnActionName(int16_t code)
{
    const ActionRow* a = actionOf(code);
    return a ? a->name : nullptr;
}

// The command property must be present, if only empty, even for codes that ignore its text;
// otherwise the answer is null.
GmHandle btnGetCommands(GmHandle h)
{
    bool present = false;
    std::string text = propText(h, kBtnCommandTag, &present);
    if (!present) return nullptr;
    int16_t action;
    {
        BtnLock b(h);
        if (!b.get()) return nullptr;
        action = b.get()->action;
    }
    if (action == kBtnOwnList) return blockOf(text);
    return btnActionText(action, text.c_str());
}

// Needs repeat mode 1 and either one of two fixed action codes or an own list in which every
// command passes isGeometryId.
bool btnCanRepeat(GmHandle h)
{
    int16_t repeat, action;
    {
        BtnLock b(h);
        if (!b.get()) return false;
        repeat = b.get()->repeat;
        action = b.get()->action;
    }
    if (repeat != 1) return false;
    if (action != kBtnOwnList) return action == 2005 || action == 2006;
    bool present = false;
    std::string text = propText(h, kBtnCommandTag, &present);
    if (!present) return false;
    size_t start = 0;
    // Lines are parted by CR; a LF after it is stripped with the leading blanks. Blank lines are
    // skipped, so a list with nothing but blanks passes. The last line sets start to size + 1,
    // which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\r', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \n\t");
        if (first != std::string::npos) {
            line = line.substr(first);
            int16_t id = 0, cls = 0;
            cmdParseLink(&line[0], &id, &cls);
            if (!isGeometryId(id)) return false;
        }
        start = end + 1;
    }
    return true;
}
