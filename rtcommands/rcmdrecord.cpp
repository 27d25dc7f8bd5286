// The record and database commands: loading records by name, by a field's
// value or from the stranger database, reading one field of a stored
// record, choosing and searching databases, updating stored records from
// the form, deleting and naming records.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibchoose.h"
#include "fillin/iblink.h"
#include "fillin/ibvalue.h"
#include "formlogic/fdb.h"
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/opt.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdrecord.h"
#include "rtcommands/rcmdstate.h"
#include "rtcommands/rcmdupdate.h"
#include "rtdatabase/dbsdlg.h"
#include "rtdatabase/dbukeys.h"
#include "rtdatabase/dbusearch.h"
#include "rtdatabase/dbuupdate.h"
#include "rtdatabase/fms.h"
#include "rtdatabase/rcdcursor.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdstore.h"
#include "store/olb.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Carries out the commands that load, search, update, delete and name records. rcmdRecordCommand
// picks a handler by command id, and the handlers either call the database routines directly or
// send a command to the page window and read its result afterwards. Values and images move as
// memory blocks, so each helper's rule on who frees them matters. The page's open database and its
// separate stranger database are both kept in the page's state, and getrcd, seldb and the pick
// list command choose between them by the S switch.
enum : WPARAM {
    kCmdSearchDb = 9080, kCmdRetrieve = 9104, kRecCmdNewRecord = 9118, kCmdDelete = 9122, kCmdSelectDb = 9180,
    kCmdDbByPath = 9189,
};
enum { kNameMax = 31, kKindText = 300, kKindShort = 91, kKindLong = 92 };

// SendMessage returns only when the window has handled the command, which is why callers can read
// fisGetCmdResult straight afterwards. They must test IsWindow first, as the command may have
// closed the page.
LRESULT send(HWND page, WPARAM id, GmHandle block = nullptr)
{
    return SendMessageA(page, WM_COMMAND, id, reinterpret_cast<LPARAM>(block));
}

// 31 characters and a terminator fill the 32-byte name buffers used throughout the handlers.
std::string cutName(const std::string& s) { return s.size() > kNameMax ? s.substr(0, kNameMax) : s; }

// A null value or one that is not text gives an empty string, so callers need only test for empty.
std::string textOfValue(GmHandle v)
{
    char text[512] = "";
    if (v && valKind(v) == kValText) valCopyText(v, text, sizeof text);
    return text;
}

// The command buffer's text, or its second block's when the first is no text.
std::string bufferText(HWND page)
{
    GmHandle second = nullptr;
    GmHandle v = fisGetCmdBuffer(page, &second);
    if (v && valKind(v) == kValText) return textOfValue(v);
    return textOfValue(second);
}

// The value of the named field (none: the current box), a copy; *error on a
// commit or lookup error.
GmHandle fieldValue(HWND page, const std::string& field, bool* error)
{
    *error = false;
    // Without a field name the current box is read, and a negative code from it is the error. A
    // null value with no error means the box is blank.
    if (field.empty()) {
        int e = 0;
        GmHandle v = ibGetCurValue(page, &e);
        *error = e < 0;
        return v;
    }
    int16_t p = -1, n = -1;
    // For a name without a box on the form, a null value counts as an error. For a name with a
    // box, the same null only means a blank field, so the two cases stay apart.
    if (!rcmdFindFieldBox(page, field.c_str(), &p, &n)) {
        GmHandle v = ibGetValueByName(page, field.c_str());
        if (!v) *error = true;
        return v;
    }
    return ibGetValueByName(page, field.c_str());
}

// Loads the named record through the page window's Retrieve command.
bool loadByName(HWND page, const std::string& name)
{
    if (name.empty()) return false;
    send(page, kCmdRetrieve, gmFromStr(cutName(name).c_str()));
    // The order matters: the page's state may be read only while its window still exists.
    return IsWindow(page) && fisGetCmdResult(page) == 1;
}

// Loads the named record; when shown, the command state is marked.
bool loadMarked(HWND page, const std::string& name)
{
    if (!loadByName(page, name)) return false;
    rcmdMarkRecordLoaded(page);
    return true;
}

// A new record with the value put back into the field.
void newRecordWith(HWND page, const std::string& field, GmHandle value)
{
    // The value stays the caller's, who frees it after this returns.
    send(page, kRecCmdNewRecord);
    if (!IsWindow(page)) return;
    int16_t p = -1, n = -1;
    // ibSetValueBlock gets only a box number and no page, so the value is put back only when the
    // field is on the page now showing.
    if (!field.empty() && rcmdFindFieldBox(page, field.c_str(), &p, &n) && p == wsGetCurPageIndex(page))
        ibSetValueBlock(page, n, value);
    // Cleared last, so that putting the value back does not leave the new record marked as
    // changed.
    wsClearModified(page);
}

// The image stays the caller's to free, shown or not. The record name is set only after the image
// has loaded.
bool showImage(HWND page, GmHandle image, const char* name)
{
    if (!image || !rcdStore().loadImage(page, image)) return false;
    fisSetRecordName(page, name);
    wsClearModified(page);
    return true;
}

// Uses the field's text as a record name. A blank field ends quietly with kRcmdDone, a value that
// is not text fails, and a name that can't be loaded starts a new record with the value kept in
// the field.
int16_t byFieldValue(HWND page, const std::string& field)
{
    bool error = false;
    GmHandle value = fieldValue(page, field, &error);
    if (error) return kRcmdFailed;
    if (!value) return kRcmdDone;
    if (valKind(value) != kKindText) {
        gmFree(value);
        return kRcmdFailed;
    }
    const std::string name = rcmdTrimArg(textOfValue(value).c_str());
    if (loadByName(page, name)) {
        gmFree(value);
        rcmdMarkRecordLoaded(page);
        return kRcmdDone;
    }
    newRecordWith(page, field, value);
    gmFree(value);
    return kRcmdNotLoaded;
}

// getrcd -M / -B with a field: the first record whose key field equals the value.
int16_t byMatch(HWND page, GmHandle value, const std::string& field, const std::string& key)
{
    char path[kFlPathMax] = "";
    fisGetDatabasePath(page, path);
    char name[32] = "";
    GmHandle formId = nullptr;
    // The search fills in the name of the record it found, which showImage then gives to the form.
    // The form definition it also returns is not needed here and is freed at once.
    GmHandle image = dbuSearchRcdA2(path, key.c_str(), value, name, &formId);
    gmFree(formId);
    // Set before the outcome is known, so a search without a hit marks the command state too.
    rcmdMarkRecordLoaded(page);
    if (image) {
        const bool shown = showImage(page, image, name);
        gmFree(image);
        gmFree(value);
        return shown ? kRcmdDone : kRcmdFailed;
    }
    // On a miss the form becomes a new record holding the searched value, and kRcmdNotLoaded tells
    // the caller that nothing was found. The value is freed here on both paths, so callers must
    // pass a block they own.
    newRecordWith(page, field, value);
    gmFree(value);
    return kRcmdNotLoaded;
}

// Lets text and the two number kinds through to the key search; getrcd -M fails on a value of
// another kind.
bool numericOrText(GmHandle v)
{
    const int16_t k = valKind(v);
    return k == kKindText || k == kKindShort || k == kKindLong;
}

// Empty when no stranger database is set. The path is copied into a string while the block is
// locked, so callers hold no lock.
std::string strangerPath(HWND page)
{
    GmHandle h = fisGetStrangerDb(page);
    GmLock<char> t(h);
    return t ? std::string(t.get()) : std::string();
}

// A stranger record goes into the form through the page window's field
// mapper (or matched by name and type without one); freed here.
bool importMapped(HWND page, GmHandle image, GmHandle formId)
{
    // One block may be there without the other, as when importStranger reads an image but gets no
    // definition, so both are freed here.
    if (!image || !formId) {
        gmFree(image);
        gmFree(formId);
        return false;
    }
    int32_t count = 0;
    GmHandle entries = fisGetMapper(page, &count);
    const int result = rcdImportWithMapper(page, image, formId, "", entries, count, true, false);
    gmFree(formId);
    return result != kRcdImportNone;
}

bool importStranger(HWND page, const std::string& name)
{
    const std::string db = strangerPath(page);
    if (name.empty()) return false;
    GmHandle image = rcdReadByNameIn(page, db.c_str(), cutName(name).c_str());
    if (!image) return false;
    // The definition is read from the stranger database itself, since its fields need not be those
    // of the form.
    return importMapped(page, image, fdbRead(db.c_str()));
}

// The value stays the caller's. The definition of the matching record comes back with the search
// and goes on to importMapped, or is freed here on a miss.
bool importStrangerMatch(HWND page, GmHandle value, const std::string& key)
{
    char name[32] = "";
    GmHandle formId = nullptr;
    GmHandle image = dbuSearchRcdA2(strangerPath(page).c_str(), key.c_str(), value, name, &formId);
    if (!image) {
        gmFree(formId);
        return false;
    }
    return importMapped(page, image, formId);
}

// getrcd -S with D or without a name: the user picks the record.
bool importPicked(HWND page)
{
    int32_t count = 0;
    GmHandle entries = fisGetMapper(page, &count);
    return rcdImportPicked(page, strangerPath(page).c_str(), entries, count) != kRcdImportNone;
}

// The switches are tried in a fixed order: M or F first, then D or an empty call, then a record
// name, and B last. With both M and F given, M wins.
int16_t fromStranger(HWND page, const std::string& letters, const std::vector<std::string>& words)
{
    if (strangerPath(page).empty()) {
        rcmdReportError(page, "No stranger database defined before the getrcd command.", "getrcd");
        return kRcmdFailed;
    }
    const bool m = letters.find('M') != std::string::npos, f = letters.find('F') != std::string::npos;
    const bool d = letters.find('D') != std::string::npos, b = letters.find('B') != std::string::npos;
    const std::string first = words.empty() ? "" : words[0];
    char text[96];
    if (m || f) {
        bool error = false;
        GmHandle value = fieldValue(page, first, &error);
        // A blank field and a named field that can't be found both give null, and both are
        // reported as blank.
        if (!value) {
            snprintf(text, sizeof text, "Can not get stranger record because field %s is blank.", first.c_str());
            rcmdReportError(page, text, m ? "From getrcd -sm command" : "From getrcd -sf command");
            return kRcmdFailed;
        }
        bool ok = false;
        if (m) {
            // "-SM A B" looks for A's value in the key field B; "-SM A" uses A for both.
            ok = importStrangerMatch(page, value, words.size() > 1 ? words[1] : first);
        } else if (valKind(value) == kKindText) {
            ok = importStranger(page, rcmdTrimArg(textOfValue(value).c_str()));
        }
        gmFree(value);
        return ok ? kRcmdDone : kRcmdFailed;
    }
    // "-S" alone opens the picker, but "-SB" alone does not, because there the buffer supplies the
    // name.
    if (d || (first.empty() && !b)) return importPicked(page) ? kRcmdDone : kRcmdFailed;
    // The word is tried as a record name even with B; only when that fails does -SB go on to read
    // it as a field name.
    if (!first.empty() && importStranger(page, first)) return kRcmdDone;
    if (!b) return kRcmdFailed;
    // -SB: with a field, the record whose field holds the buffer's value;
    // without one, the buffer's text names the record.
    if (!first.empty()) {
        GmHandle second = nullptr;
        // The buffer keeps its value: the search only reads it, so it is not freed here.
        GmHandle v = fisGetCmdBuffer(page, &second);
        return v && importStrangerMatch(page, v, first) ? kRcmdDone : kRcmdFailed;
    }
    return importStranger(page, rcmdTrimArg(bufferText(page).c_str())) ? kRcmdDone : kRcmdFailed;
}

// The switches are tested by rank, not in the order typed: S, F, M, B, R. D switches off B and R,
// so those combinations end in the load by name at the bottom.
int16_t getRecord(const RcmdCall& c)
{
    char option[kRcmdOptionSize] = "";
    const char* rest = rcmdOptionWord(c.arg ? c.arg : "", option);
    std::string letters;
    // Drops the leading dash and folds to capitals, so "-sm" becomes "SM". The cast to unsigned
    // char is needed because toupper is undefined for negative values.
    for (const char* p = option[0] == '-' ? option + 1 : option; *p; ++p)
        letters += static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    const std::vector<std::string> words = rcmdSplitWords(rest);
    const std::string first = words.empty() ? "" : words[0];
    auto has = [&](char ch) { return letters.find(ch) != std::string::npos; };
    if (has('S')) return fromStranger(c.page, letters, words);
    if (has('F')) return byFieldValue(c.page, first);
    const bool noDb = !fisGetDatabase(c.page);
    // Only M and B are held to an open database here. S and F have already returned, and R and a
    // plain name go on without this test.
    if (has('M') || (has('B') && !has('D'))) {
        if (noDb) {
            rcmdReportError(c.page, "No database opened for the getrcd command", "getrcd");
            return kRcmdFailed;
        }
    }
    if (has('M')) {
        bool error = false;
        GmHandle value = fieldValue(c.page, first, &error);
        if (error) return kRcmdFailed;
        // A blank field is no error: the form stays as it is.
        if (!value) return kRcmdDone;
        if (!numericOrText(value)) {
            gmFree(value);
            return kRcmdFailed;
        }
        // byMatch frees the value from here on. "-M A B" searches key field B for A's value, "-M
        // A" uses A for both.
        return byMatch(c.page, value, first, words.size() > 1 ? words[1] : first);
    }
    if (has('B') && !has('D')) {
        // Without a field the buffer's text is itself the name of the record to load.
        if (first.empty()) return loadMarked(c.page, rcmdTrimArg(bufferText(c.page).c_str())) ? kRcmdDone : kRcmdFailed;
        GmHandle formId = rcdFormIdOf(c.page);
        FormDbFieldInfo info;
        // The field must be in the form's definition before a search starts, so a mistyped name
        // gives a message and not a new record.
        const bool known = formId && fdbLookupField(formId, first.c_str(), &info) == 1;
        gmFree(formId);
        if (!known) {
            char text[96];
            // The %.32s limit keeps the whole message at 84 characters or fewer, inside the
            // 96-byte buffer.
            snprintf(text, sizeof text, "Syntax error in getrcd command. Invalid field name %.32s.", first.c_str());
            rcmdReportError(c.page, text, "getrcd");
            return kRcmdFailed;
        }
        GmHandle second = nullptr;
        GmHandle v = fisGetCmdBuffer(c.page, &second);
        // byMatch frees what it gets, so it is given a copy and the buffer keeps its own value.
        return byMatch(c.page, v ? gmDup(v) : nullptr, first, first);
    }
    if (has('R') && !has('D')) {
        char name[32] = "";
        // -R loads the current record again by its name, so a form without a record name fails.
        if (!fisGetRecordName(c.page, name)) return kRcmdFailed;
        return loadMarked(c.page, name) ? kRcmdDone : kRcmdFailed;
    }
    char current[32] = "";
    // A name in the command comes first, then the current record's name. All of the rest is taken,
    // not just its first word, so a record name may contain spaces.
    const std::string name = !rcmdTrimArg(rest).empty() ? rcmdTrimArg(rest)
                             : fisGetRecordName(c.page, current) ? std::string(current) : std::string();
    if (name.empty()) {
        // With no name at all, Retrieve is sent without a block and the page window decides what
        // to load.
        send(c.page, kCmdRetrieve);
        return IsWindow(c.page) && fisGetCmdResult(c.page) == 1 ? kRcmdDone : kRcmdNotLoaded;
    }
    if (!loadByName(c.page, name)) return kRcmdNotLoaded;
    rcmdMarkRecordLoaded(c.page);
    return kRcmdDone;
}

int16_t getFieldInRecord(const RcmdCall& c)
{
    const std::string arg = rcmdTrimArg(c.arg);
    const size_t at = arg.find_first_of(" ,");
    // "Total Smith J" splits into the field "Total" and the record "Smith J". Without a separator
    // the whole argument is the field, and the command fails below for want of a record.
    const std::string field = arg.substr(0, at);
    const std::string record = at == std::string::npos ? "" : rcmdTrimArg(arg.c_str() + at);
    if (field.empty() || record.empty()) return kRcmdFailed;
    // The record is read into a block of its own, so the form on screen does not change.
    GmHandle image = rcdGetByName(c.page, cutName(record).c_str());
    if (!image) return kRcmdFailed;
    GmHandle formId = rcdFormIdOf(c.page);
    GmHandle value = rcdGetNamedValue(image, formId, field.c_str());
    gmFree(formId);
    gmFree(image);
    // The value is handed to the buffer and not freed here.
    rcmdSetBufferValue(c.page, value);
    return kRcmdDone;
}

// The open-file dialog of the stranger database; false on Cancel.
bool chooseStranger(HWND page, char* path)
{
    // A local array, because flFilterFromBars is given a buffer it can write to.
    char filter[] = "KZ Database (*.xdb)|*.xdb||";
    flFilterFromBars(filter);
    return flOpenDialog(page, "Select Stranger Database", path, "xdb", filter) && path[0];
}

int16_t selectDb(const RcmdCall& c)
{
    char option[kRcmdOptionSize] = "";
    const char* rest = rcmdOptionWord(c.arg ? c.arg : "", option);
    std::string letters = option;
    for (char& ch : letters) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    const std::vector<std::string> words = rcmdSplitWords(rest);
    // One database at most is allowed, so a path with spaces that splits into several words is a
    // syntax error.
    if (words.size() > 1) {
        rcmdReportError(c.page, "Syntax error in dbsel command.", "seldb");
        return kRcmdFailed;
    }
    const bool stranger = letters.find('S') != std::string::npos, dialog = letters.find('D') != std::string::npos;
    char path[kFlPathMax] = "";
    if (!words.empty() && !rcmdDbPath(c.page, words[0].c_str(), c.base, path)) return kRcmdFailed;
    if (stranger) {
        // With S the dialog opens when D asks for it or when no path was given. A path that was
        // given is passed in with D, and the chosen one replaces it.
        if ((dialog || !path[0]) && !chooseStranger(c.page, path)) return kRcmdFailed;
        return rcmdSetStranger(c.page, path) ? kRcmdDone : kRcmdFailed;
    }
    // Without S, D takes precedence over a path in the command. Both ways answer kRcmdDone without
    // reading the window's result.
    if (dialog) send(c.page, kCmdSelectDb);
    else send(c.page, kCmdDbByPath, path[0] ? gmFromStr(path) : nullptr);
    return kRcmdDone;
}

// "dbsrhfld": the hit count is the command's result value.
int16_t searchByFields(const RcmdCall& c)
{
    int32_t hits = 0;
    if (!fmsCommand(c.page, c.arg ? c.arg : "", &hits)) return kRcmdFailed;
    // The result is 16 bits wide: 40000 hits are reported as 32767, where a plain cast would give
    // -25536 and look like an error code.
    return static_cast<int16_t>(hits > INT16_MAX ? INT16_MAX : hits);
}

int16_t searchDb(const RcmdCall& c)
{
    OptEntry row = {};
    strcpy(row.name, "DB");
    // A copy, since optParse needs text it can write to while c.arg is const.
    std::string text = c.arg ? c.arg : "";
    int16_t found = 0, error = 0;
    const char* rest = text.empty() ? nullptr : optParse(&text[0], &row, 1, &found, &error);
    char param[kFlPathMax] = "";
    const bool named = row.found && optGetParam(&row, param, sizeof param);
    // The parameter has already been copied into param, so the parsed options can go before it is
    // used.
    optFreeParams(&row, 1);
    if (!named) {
        send(c.page, kCmdSearchDb);
        return kRcmdDone;
    }
    char path[kFlPathMax] = "";
    if (!rcmdDbPath(c.page, param, c.base, path) || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        char box[kFlPathMax + 64];
        // Shows the resolved path, or the parameter as typed when no path could be made from it.
        snprintf(box, sizeof box, "Can not find the specified DB to search.\r\n  %s", path[0] ? path : param);
        msgError(c.page, box);
        return kRcmdFailed;
    }
    // Criteria after the options search that database; none open the dialog on it.
    const std::string criteria = rcmdTrimArg(rest);
    // The dialog also opens when the search itself returns a negative value, so criteria that
    // can't be run still leave the user a way to search.
    if (criteria.empty() || dbsRunSearch(c.page, path, criteria.c_str()) < 0) dbsOpenSearchDlg(c.page, path);
    return kRcmdDone;
}

// upfrcd2: the name of the linked database's record whose key is the link
// field's text, found through the box's key list (the database's when the
// box keeps none); the database path into path (kFlPathMax bytes).
std::string linkedRecordName(HWND page, const std::string& field, const std::string& key, char* path)
{
    // Emptied first, so that every early return leaves a path that updateRecord refuses to store
    // to.
    path[0] = 0;
    int16_t p = -1, n = -1;
    if (key.empty() || !rcmdFindFieldBox(page, field.c_str(), &p, &n)) return std::string();
    GmHandle full = nullptr, list = nullptr;
    if (InputBoxRec* b = ibLockPageBox(page, p, n)) {
        full = ibLinkPath(page, b);
        // The list is copied while the boxes are locked, because the searching below happens after
        // the unlock and must not lean on the box's own block.
        list = b->keyList ? gmDup(b->keyList) : nullptr;
        ibUnlockPageBoxes(page, p);
    }
    {
        GmLock<char> t(full);
        if (t) snprintf(path, kFlPathMax, "%s", t.get());
    }
    gmFree(full);
    // Only a box without a key list needs the database's; either way list is a block to be freed
    // here.
    if (path[0] && !list) list = dbuGetKeyList(path, field.c_str(), nullptr, nullptr);
    DbuKeyItem item = {};
    char name[32] = "";
    // The record is read just for its name, so the returned block is freed at once. With no match
    // the name stays empty and nothing is updated.
    if (path[0] && list && dbuFindKeyItem(list, key.c_str(), &item)) gmFree(dbuReadKeyRecord(path, &item, name, nullptr));
    gmFree(list);
    return name;
}

// The link field's box made again from its database after a store.
void refreshLink(HWND page, const std::string& field)
{
    int16_t p = -1, n = -1;
    if (!rcmdFindFieldBox(page, field.c_str(), &p, &n)) return;
    if (InputBoxRec* b = ibLockPageBox(page, p, n)) {
        ibReloadLink(page, b);
        ibUnlockPageBoxes(page, p);
    }
}

// upfrcd, upfrcd1, upfrcd2.
int16_t updateRecord(const RcmdCall& c, int which)
{
    const char* word = which == 0 ? "upfrcd" : "upfrcd1";
    char syntax[64];
    snprintf(syntax, sizeof syntax, "Syntax error in %s command.", word);
    std::string rest = rcmdTrimArg(c.arg), db, record;
    bool ok = true;
    // upfrcd takes a quoted database and a quoted record before the field list, upfrcd1 only the
    // database, and upfrcd2 neither. Each step runs only if those before it succeeded.
    if (which <= 1) ok = rcmdTakeQuoted(rest, &db, &rest);
    if (ok && which == 0) ok = rcmdTakeQuoted(rcmdTrimArg(rest.c_str()), &record, &rest);
    RcmdFieldList list = rcmdReadFieldList(rcmdTrimArg(rest.c_str()));
    GmHandle formId = rcdFormIdOf(c.page);
    // Names are checked against the form's definition before anything is stored, so one unknown
    // field stops the whole command.
    if (ok) ok = rcmdFieldsInDefinition(formId, list.names, nullptr);
    if (ok && which >= 1) ok = !list.names.empty();
    // upfrcd2 needs the link field and at least one field to store; upfrcd1 is content with the
    // key field alone.
    if (ok && which == 2) ok = list.names.size() > 1;
    if (!ok || (which == 0 && db.empty())) {
        gmFree(formId);
        rcmdReportError(c.page, syntax, word);
        return kRcmdFailed;
    }
    if (!rcmdDataMayAct(c.page)) {
        gmFree(formId);
        return kRcmdFailed;
    }
    GmHandle image = rcdMakeImage(c.page);
    std::vector<std::string> fields = list.names;
    std::string key;
    // The first name is the key and is not stored itself: with A, B and C, A's text says which
    // record, and B and C are the fields to update.
    if (which >= 1) {
        key = fields[0];
        fields.erase(fields.begin());
        GmHandle v = rcdGetNamedValue(image, formId, key.c_str());
        record = cutName(rcmdTrimArg(textOfValue(v).c_str()));
        gmFree(v);
    }
    int done = 0;
    char path[kFlPathMax] = "";
    if (which == 2) {
        // On the way in record holds the link field's text, on the way out the name of the record
        // it points to; path is filled by the same call.
        record = linkedRecordName(c.page, key, record, path);
    } else {
        rcmdDbPath(c.page, db.c_str(), c.base, path);
    }
    // An empty record name or path leaves done at 0, so the command fails without touching a
    // database.
    if (!record.empty() && path[0])
        done = dbuUpdateRecord(c.page, image, formId, path, record.c_str(), fields, list.mode);
    // The linked box still shows what was read before the store, so it is loaded again, but only
    // when something was written.
    if (done && which == 2) refreshLink(c.page, key);
    gmFree(image);
    gmFree(formId);
    return done ? kRcmdDone : kRcmdFailed;
}

int16_t deleteRecord(const RcmdCall& c)
{
    if (!rcmdDataMayAct(c.page)) return kRcmdFailed;
    const std::string name = cutName(rcmdTrimArg(c.arg));
    // Without a name a null block is sent, which leaves the choice of record to the page window.
    send(c.page, kCmdDelete, name.empty() ? nullptr : gmFromStr(name.c_str()));
    return IsWindow(c.page) && fisGetCmdResult(c.page) == 1 ? kRcmdDone : kRcmdFailed;
}

int16_t setRecordName(const RcmdCall& c)
{
    const std::string arg = rcmdTrimArg(c.arg);
    if (arg.empty() || arg[0] != '-') return kRcmdFailed;
    const size_t end = arg.find_first_of(" \t");
    // For "-uf Name" end is 3, so two characters from position 1 give "uf", which is then put in
    // capitals.
    std::string sw = arg.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    if (sw.size() > 16) sw.resize(16);
    for (char& ch : sw) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    const std::string rest = end == std::string::npos ? "" : rcmdTrimArg(arg.c_str() + end);
    if (sw == "UCB") {
        const std::string name = cutName(rcmdTrimArg(bufferText(c.page).c_str()));
        // An empty buffer keeps the present record name and still counts as done, unlike -UF,
        // which fails on a blank field.
        if (!name.empty()) fisSetRecordName(c.page, name.c_str());
        return kRcmdDone;
    }
    if (sw == "UF" && !rest.empty()) {
        bool error = false;
        GmHandle v = fieldValue(c.page, rest, &error);
        const std::string name = cutName(rcmdTrimArg(textOfValue(v).c_str()));
        // Freed before the tests, so the failing path needs no free of its own.
        gmFree(v);
        if (error || name.empty()) return kRcmdFailed;
        fisSetRecordName(c.page, name.c_str());
        return kRcmdDone;
    }
    return kRcmdFailed;
}

// dbsrh_llist [-S] field [filterfield]: the box's key list rebuilt, or its
// pick list made of the field's texts in the database's records.
int16_t pickListFromDb(const RcmdCall& c)
{
    const std::vector<std::string> words = rcmdSplitWords(c.arg);
    // i is the position of the field name: "-S City State" gives 1 and "City State" gives 0. After
    // it only one more word, the filter field, is allowed.
    const size_t i = !words.empty() && words[0][0] == '-' ? 1 : 0;
    if (words.size() <= i || words.size() > i + 2) {
        rcmdReportError(c.page, "Syntax error in dbsnllist command.", "dbsrh_llist");
        return kRcmdFailed;
    }
    const size_t letter = i ? words[0].find_first_not_of('-') : std::string::npos;
    const bool stranger = letter != std::string::npos && toupper(static_cast<unsigned char>(words[0][letter])) == 'S';
    std::string db = stranger ? strangerPath(c.page) : std::string();
    // The page's own database is used without S, and also with S when no stranger database is set.
    if (db.empty()) {
        char path[kFlPathMax] = "";
        if (fisGetDatabasePath(c.page, path)) db = path;
    }
    const std::string& field = words[i];
    int16_t p = -1, n = -1;
    if (db.empty() || field.size() > kNameMax || !rcmdFindFieldBox(c.page, field.c_str(), &p, &n) ||
        p != wsGetCurPageIndex(c.page))
        return kRcmdFailed;
    const std::string filter = words.size() > i + 1 ? words[i + 1] : std::string();
    GmHandle value = filter.empty() ? nullptr : ibGetValueByName(c.page, filter.c_str());
    const char* filterName = filter.empty() ? nullptr : filter.c_str();
    bool keyed = false;
    if (InputBoxRec* b = ibLockBox(c.page, n)) {
        keyed = b->keyList != nullptr;
        if (keyed) {
            // The new list is built before the old one is freed, and list and count change
            // together under the lock. If no list could be built, the box is left with null and a
            // count of 0.
            GmHandle list = dbuCreateKeyData(db.c_str(), field.c_str(), filterName, value, nullptr, nullptr);
            gmFree(b->keyList);
            b->keyList = list;
            b->keyCount = list ? dbuKeyCount(list) : 0;
        }
        ibUnlockList(c.page);
    }
    // A box without a key list gets a plain pick list instead, with one text per line.
    if (!keyed) {
        GmHandle text = dbuFilteredKeyText(c.page, db.c_str(), field.c_str(), filterName, value, '\n');
        {
            // The inner block ends the lock before the text is freed.
            GmLock<char> t(text);
            ibSetChoiceList(c.page, n, t ? t.get() : nullptr);
        }
        gmFree(text);
    }
    gmFree(value);
    InvalidateRect(c.page, nullptr, FALSE);
    return kRcmdDone;
}
}  // namespace

// The file must exist before the page's setting changes, so a bad path reports an error and leaves
// the present stranger database in place.
bool rcmdSetStranger(HWND page, const char* path)
{
    if (!path || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        char text[kFlPathMax + 64];
        snprintf(text, sizeof text, "Can not find stranger database: \r\n %s", path ? path : "");
        rcmdReportError(page, text, "seldb");
        return false;
    }
    fisSetStrangerDb(page, gmFromStr(path));
    return true;
}

// Maps the command id to its handler and passes the answer back unchanged; an id not listed fails.
int16_t rcmdRecordCommand(const RcmdCall& c)
{
    switch (c.id) {
    case 20324: return getRecord(c);
    case 20334: return byFieldValue(c.page, rcmdTrimArg(c.arg));
    case 20341: return getFieldInRecord(c);
    case 20454: return selectDb(c);
    case 20495: return searchDb(c);
    case 20497: return searchByFields(c);
    case 20640: return pickListFromDb(c);
    // The ids run against the variant number: 20372 is upfrcd (0), 20371 upfrcd1 (1) and 20370
    // upfrcd2 (2).
    case 20372: return updateRecord(c, 0);
    case 20371: return updateRecord(c, 1);
    case 20370: return updateRecord(c, 2);
    case 20428: return deleteRecord(c);
    case 20429: return setRecordName(c);
    default: return kRcmdFailed;
    }
}
