// The runtime services the fill-in engine reaches: running a command script,
// the command state, records and databases, pick lists, undo snapshots, the
// clipboard, report-table views and the runtime options. The engine is one
// body of code in both programs; it calls each service through this one
// table of functions. The table starts filled with the design program's
// bodies, which answer fixed values and run nothing, so the engine works in
// the design program's field-properties mode and recomputation without any
// runtime service. The runtime installs its own bodies at start
// (rtInstallFillInHooks); a test installs fakes and puts the table back.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

struct FisHooks {
    // ---- scripts and command state ----
    // Runs the script text (taken over) on the window for box n (-1 none);
    // the 16-bit result code, 1 = success.
    int16_t (*rcmdRunScript)(HWND w, int16_t n, GmHandle text);
    void (*rcmdClearResult)(HWND w);
    int16_t (*rcmdLastResult)(HWND w);
    void (*rcmdAllowFocus)(HWND w, int flag);
    bool (*rcmdGetFieldRef)(HWND w, const char* ref, int16_t* page, int16_t* field);
    HWND (*rptbNewView)(HWND w, int16_t n);
    int (*dbtSaveTestRecords)(HWND w, int32_t count);

    // ---- databases and records ----
    GmHandle (*rcdBuildImage)(HWND w);
    bool (*rcdOpenFormDb)(HWND w, const char* path);
    bool (*rcdSetFormDb)(HWND w, const char* path);
    void (*rcdReportDbError)(HWND w, int code);
    GmHandle (*rcdOpenDbAt)(HWND w, const char* path);
    bool (*rcdAddRecentDb)(HWND w, const char* path);
    int (*rmwSkipDefaultDb)();
    bool (*dbuPortDb)(HWND w, GmHandle fieldMap, const char* source, const char* target, int16_t* code);
    void (*dbuReportPortError)(HWND w, int code);
    GmHandle (*dbuPickRecord)(HWND w, const char* path, const char* key, GmHandle keyData);
    int16_t (*dbuGetError)();
    void (*dbuClearError)();
    GmHandle (*dbuGetKeyList)(const char* path, const char* keyField, GmHandle* desc, int32_t* stamp);
    GmHandle (*dbuCreateKeyData)(const char* path, const char* keyField, int32_t* count, const char* filter,
                                 GmHandle* desc, int32_t* stamp);
    void (*rwsReportLinkError)(HWND w, InputBoxRec* box, const char* path, int code);
    void (*fldFreeList)(GmHandle entries, int32_t count);

    // ---- pick lists, record links and focus ----
    bool (*ibListOnly)(GmHandle field);
    bool (*ibEntryInList)(HWND w, InputBoxRec* box);
    void (*fisRequestList)(HWND w);
    void (*fisClearListRequest)(HWND w, int16_t n);
    bool (*rwsRetrieveRecord)(HWND w, InputBoxRec* box, bool clearIfNone);
    bool (*rwsCheckObjLink)(HWND w, InputBoxRec* box);
    bool (*rwsPickLinkedRecord)(HWND w, InputBoxRec* box);
    bool (*rwsFillRowFromRecord)(HWND w, int16_t firstCell, GmHandle image, GmHandle fields, int16_t row);
    bool (*rwsDropList)(HWND w, InputBoxRec* box);
    bool (*rwsDropDbList)(HWND w, InputBoxRec* box);
    bool (*rwsShowDropDown)(HWND w, InputBoxRec* box, GmHandle items, char separator, const char* current,
                            int sort, int id);
    GmHandle (*rwsReadListFile)(HWND w, const char* text, char separator, int16_t* code);
    // The width of a box's list button in page units.
    int32_t (*ibListButtonWidth)();

    // ---- undo, clipboard, drawing and options ----
    void (*rcdClearUndo)(HWND w);
    int (*rcdSaveUndo)(HWND w, int16_t kind, int16_t n, GmHandle data);
    // Releases a snapshot the fill-in state lets go of.
    void (*rcdFreeUndoData)(HWND w, GmHandle data, int16_t kind);
    bool (*rwsCopyFieldValue)(HWND w, GmHandle value, int32_t format);
    bool (*rwsClearField)(HWND w);
    GmHandle (*rwsPasteObject)(HWND w);
    bool (*rwsCanPaste)(HWND w);
    void (*rwsDrawBoxValues)(HWND w, HDC dc, GmHandle page, int index, const PageRect* clip);
    int (*rwsDrawPageValues)(HWND w, HDC dc, GmHandle page, GmHandle objects, int index);
    void (*rptbAttachScroller)(HWND w, GmHandle pageObj, InputBoxRec* box);
    void (*rptbRebuildViews)(HWND w);
    int (*rptbInitBox)(HWND w, InputBoxRec* box, int16_t n, GmHandle table, bool withDatabase);
    void (*rmwSetToolMode)(int mode);
    void (*fisFreeCart)(GmHandle cart);
    void (*fisFreeCartData)(GmHandle data);
    void (*fisFreeHistoryList)(GmHandle list);
    void (*rmwLogMessage)(HWND w, const char* text);
    void (*rwsButtonHook)(GmHandle a, GmHandle b);
    bool (*optHighlightRequired)();
    bool (*optConfirmPrograms)();
    bool (*optShowDebugWindow)();
    bool (*optHighlight3D)();
    bool (*optDropDownLists)();
    // 0 or 2: the display style the runtime's option word asks for.
    int16_t (*optDisplayStyle)();
    // Draws a report-table box's rows into its table (no view, no rows
    // object); the design program draws none.
    void (*rptbDrawBoxData)(HWND w, HDC dc, InputBoxRec* box);
};

// The table the engine calls through.
const FisHooks& fisHooks();
// The design program's bodies.
const FisHooks& fisDesignHooks();
// Installs a table (copied); null puts the design program's bodies back.
void fisSetHooks(const FisHooks* hooks);
