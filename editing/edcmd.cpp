// The first-level dispatcher of the object editing commands.
#include "editing/edcmd.h"
#include "editing/eddraw.h"
#include "editing/bmpcmd.h"
#include "editing/uoactivate.h"
#include "editing/edalign.h"
#include "editing/objlayout.h"
#include "editing/clndr.h"
#include "editing/edchart.h"
#include "editing/edclipcmd.h"
#include "editing/edattr.h"
#include "editing/edcolor.h"
#include "editing/edfill.h"
#include "editing/edfldcmd.h"
#include "editing/edfldmenu.h"
#include "editing/edfldprops.h"
#include "editing/edlayer.h"
#include "editing/edlibobj.h"
#include "editing/edlibtree.h"
#include "editing/edlocsize.h"
#include "editing/cmdwin.h"
#include "editing/edcmds.h"
#include "editing/edmove.h"
#include "editing/edobjinfo.h"
#include "editing/edpercent.h"
#include "editing/edrotate.h"
#include "editing/edsamesize.h"
#include "editing/edspell.h"
#include "editing/edstep.h"
#include "editing/edtarget.h"
#include "editing/edtextline.h"
#include "editing/edtxborder.h"
#include "editing/edtxcmd.h"
#include "editing/edtxedit.h"
#include "editing/edvfont.h"
#include "editing/lncmd.h"
#include "editing/lnjoin.h"
#include "editing/fldcornermode.h"
#include "editing/hatchcmd.h"
#include "editing/hatchmenu.h"
#include "editing/edtxformat.h"
#include "editing/msel.h"
#include "editing/spoobj.h"
#include "editing/tbobjattr.h"
#include "editing/tbobjcmd.h"
#include "editing/txfx.h"
#include "formlogic/propfont.h"
#include "formlogic/tkn.h"
#include "foundation/lsedit.h"
#include "model/objtypes.h"
#include "tables/tbops.h"

namespace {
// Carries an editing command id from the page view to the function that does the work. edCommand
// packs the view, selection, id and lParam into one context, findRow looks the id up in kRows, and
// the row's handler unpacks what its target function needs. Many handlers are one-line adapters; a
// few choose the target by the selection's type or turn the id into an argument. An id without a
// row goes on to edDrawCommand. The table is constant and the handlers keep no state between
// commands.
struct EdCmdCtx {
    HWND ws;
    GmHandle sel;
    int id;
    LPARAM lp;
};
// One signature for all handlers lets the table hold plain function pointers; a handler simply
// ignores the context members it has no use for.
typedef void (*EdCmdFn)(const EdCmdCtx& c);

// Both ends of the range are inclusive, so a single command has first equal to last. A handler
// that serves a wider range, or several rows, has to read c.id to tell its commands apart.
struct EdCmdRow {
    int first, last;
    EdCmdFn run;
};

void undo(const EdCmdCtx& c) { edUndoCmd(c.ws, c.sel); }
// Font (460) and font size (455) of a selected table, calendar, chart, 3-D
// text or user object; other types have no font command here.
void objFont(const EdCmdCtx& c)
{
    // Tables are taken out first, before the type is looked at. The function wants the address of
    // a handle and the context is const, so it gets a local copy; whatever it writes there is
    // dropped on return.
    if (tbIsTable(c.sel)) {
        GmHandle table = c.sel;
        tbFontCmd(c.ws, &table, c.id == 455);
        return;
    }
    const int16_t t = obGetType(c.sel);
    if (t == kObtCalendar) {
        // The comparison is the size-only switch of all the font calls here: 455 gives true, 460
        // gives false.
        clndrFontCmd(c.ws, c.sel, c.id == 455);
        return;
    }
    // Groups and chains without a font member edit the page's defaults.
    const bool group = t == kObtGroup || t == kObtChain;
    // No selection, a group and a chain skip this branch and end in edTextFontCmd. A 3-D text
    // enters it whatever obTreeHasFont says; the remaining types enter it just when their tree has
    // no font. The parentheses matter, since without them a null selection could get through.
    if (c.sel && !group && (t == kObt3DText || !obTreeHasFont(c.sel))) {
        GmHandle obj = c.sel;
        spoEditFont(c.ws, &obj, c.id == 455);
        return;
    }
    edTextFontCmd(c.ws, c.sel, c.id == 455);
}
// Serves three rows, the middle one a range, so edTextStyleOf has to know every id those rows let
// in.
void textStyle(const EdCmdCtx& c) { edTextStyleCmd(c.ws, c.sel, edTextStyleOf(c.id)); }
void textBackground(const EdCmdCtx& c) { edTextBackground(c.ws, c.sel); }
void textWrap(const EdCmdCtx& c) { edTextWrap(c.ws, c.sel); }
void textCase(const EdCmdCtx& c) { edTextCase(c.ws, c.sel, c.id); }
void paraAlign(const EdCmdCtx& c)
{
    // Justify has its own row and a value outside the sequence, so it is tested first. The others
    // are offsets from the left command: kEdCmdTxLeft gives 0 and the id after it gives 1.
    // Renumbering the ids between left and right therefore changes the stored alignment.
    const uint16_t align = c.id == kEdCmdTxJustify ? 256 : static_cast<uint16_t>(c.id - kEdCmdTxLeft);
    edParagraphAlign(c.ws, c.sel, align);
}
void toVertical(const EdCmdCtx& c) { edToVertical(c.ws, c.sel); }
void toHorizontal(const EdCmdCtx& c) { edToHorizontal(c.ws, c.sel); }
void orientation(const EdCmdCtx& c) { edToggleOrientation(c.ws, c.sel); }
// The lParam is a pointer to the text of the size, so the string must stay valid until the command
// returns; a sender that posts the command must not pass a local buffer.
void statusSize(const EdCmdCtx& c) { edSetFontSize(c.ws, c.sel, reinterpret_cast<const char*>(c.lp)); }
// The face name comes as a pointer in the lParam, under the same lifetime rule as the size text.
void statusFace(const EdCmdCtx& c) { edSetFontFace(c.ws, c.sel, reinterpret_cast<const char*>(c.lp)); }
void target(const EdCmdCtx& c) { edCmdTarget(c.ws, c.sel); }
// The selection is not handed over; edPasteMode asks the view for it when it has to drop it.
void paste(const EdCmdCtx& c) { edPasteMode(c.ws); }
// The lParam is the packed client point of the click, passed on unconverted because edPasteAt does
// the snapping.
void pasteAt(const EdCmdCtx& c) { edPasteAt(c.ws, c.lp); }
void cut(const EdCmdCtx& c) { edCut(c.ws, c.sel); }
void copy(const EdCmdCtx& c) { edCopy(c.ws, c.sel); }
void copySpecial(const EdCmdCtx& c) { edCopySpecial(c.ws, c.sel); }
void pasteSpecial(const EdCmdCtx& c) { edPasteSpecial(c.ws); }
void del(const EdCmdCtx& c) { edDelete(c.ws, c.sel); }
void selectAll(const EdCmdCtx& c) { edSelectAll(c.ws); }
void clone(const EdCmdCtx& c) { edClone(c.ws, c.sel); }
void group(const EdCmdCtx& c) { edGroup(c.ws, c.sel); }
void ungroup(const EdCmdCtx& c) { edUngroup(c.ws, c.sel); }
void composite(const EdCmdCtx& c) { edComposite(c.ws, c.sel, 1); }
void swap(const EdCmdCtx& c) { edSwapPair(c.ws, c.sel); }
void flipH(const EdCmdCtx& c) { edFlipH(c.ws, c.sel); }
void closeEnds(const EdCmdCtx& c) { edCloseEndNodes(c.ws, c.sel); }
void connectAll(const EdCmdCtx& c) { edToggleConnectAll(c.ws, c.sel); }
// Two separate rows, merge and connect, share this handler, and edJoinLines tells them apart by
// the id.
void joinLines(const EdCmdCtx& c) { edJoinLines(c.ws, c.sel, c.id); }
void repeatLine(const EdCmdCtx& c) { edRepeatLine(c.ws, c.sel); }
void toCurve(const EdCmdCtx& c) { edConvertToCurve(c.ws, c.sel); }
void flipV(const EdCmdCtx& c) { edFlipV(c.ws, c.sel); }
// edDisplayFlagOf turns the id into the bit to toggle; 418, for example, falls in the row from 416
// to 419. It answers 0 for ids it doesn't know, so a new flag command needs an entry there as well
// as a row here.
void flag(const EdCmdCtx& c) { edToggleDisplayFlag(c.ws, c.sel, edDisplayFlagOf(c.id)); }
void toBack(const EdCmdCtx& c) { edSendToBack(c.ws, c.sel); }
void toFront(const EdCmdCtx& c) { edBringToFront(c.ws, c.sel); }
void backward(const EdCmdCtx& c) { edSendBackward(c.ws, c.sel); }
void forward(const EdCmdCtx& c) { edBringForward(c.ws, c.sel); }
void byPosition(const EdCmdCtx& c) { edOrderByPosition(c.ws); }
void goFirst(const EdCmdCtx& c) { edGoFirst(c.ws); }
void goLast(const EdCmdCtx& c) { edGoLast(c.ws); }
void goPrev(const EdCmdCtx& c) { edGoPrev(c.ws, c.sel); }
void goNext(const EdCmdCtx& c) { edGoNext(c.ws, c.sel); }
void defineName(const EdCmdCtx& c) { edDefineName(c.ws, c.sel); }
void listNames(const EdCmdCtx& c) { edListNames(c.ws); }
// Shares edObjInfo with baseProperty; the last argument is what separates the two commands.
void objInfo(const EdCmdCtx& c) { edObjInfo(c.ws, c.sel, false); }
// The two editors of outside files belong to no form: they open over the frame.
void listSourceEditor(const EdCmdCtx& c)
{
    // GA_ROOT walks up the parent chain to the top-level window that holds the page view.
    lsEditFile(GetAncestor(c.ws, GA_ROOT), "List Source File Editor", "List Source File Editor");
}
void tokenEditor(const EdCmdCtx& c) { tknEditorDlg(GetAncestor(c.ws, GA_ROOT)); }
void baseProperty(const EdCmdCtx& c) { edObjInfo(c.ws, c.sel, true); }
void searchObj(const EdCmdCtx& c) { edSearchObj(c.ws); }
void password(const EdCmdCtx& c) { edFormPassword(c.ws); }
// Only command 401 passes its lParam on. Command 197 shares the handler but always gives 0, so
// whatever came with that message cannot be taken for an argument.
void editObj(const EdCmdCtx& c) { edEditObj(c.ws, c.sel, c.id == kEdCmdEditObj ? c.lp : 0); }
void allProps(const EdCmdCtx& c) { edAllProperties(c.ws, c.sel); }
void textProperty(const EdCmdCtx& c) { edTextProperty(c.ws, c.sel); }
void userObjRemove(const EdCmdCtx& c) { edUserObjRemove(c.ws, c.sel); }
// Works from the lParam alone; the current selection is not consulted.
void userObjFilled(const EdCmdCtx& c) { uoTextFillEnd(c.ws, c.lp); }
// Does nothing on purpose: having a row makes edHasCommand answer true for 1237 to 1239 and the
// shape offer, and keeps edCommand from passing them to edDrawCommand. Removing the rows would
// change both.
void accepted(const EdCmdCtx&) {}
void multiSelect(const EdCmdCtx& c) { edMultiSelectTool(c.ws, static_cast<WPARAM>(c.id)); }
void editText(const EdCmdCtx& c) { edEditText(c.ws, c.sel); }
// The lParam is the end record, which edEndTextEdit frees, so the sender must not use it again or
// send it twice.
void endTextEdit(const EdCmdCtx& c) { edEndTextEdit(c.ws, c.lp); }
void rotateMouse(const EdCmdCtx& c) { edRotateMode(c.ws, c.sel); }
void rotateDialog(const EdCmdCtx& c) { edRotateByDialog(c.ws, c.sel); }
void rotate90(const EdCmdCtx& c) { edRotate90(c.ws, c.sel); }
void snapGrid(const EdCmdCtx& c) { edSnapToGrid(c.ws, c.sel); }
// One row covers the whole run from kEdCmdSnapLeft to kEdCmdSnapVCentre; the id says which snap is
// meant.
void snapPage(const EdCmdCtx& c) { edSnapToPage(c.ws, c.sel, c.id); }
void moveBy(const EdCmdCtx& c) { edMoveByWords(c.ws, c.sel, c.lp); }
// Reached from two ranges, 760 to 767 and 830 to 833. The id and the lParam both go through
// unchanged, so edNudge has to tell the ranges apart itself.
void nudge(const EdCmdCtx& c) { edNudge(c.ws, c.sel, c.id, c.lp); }
// Also serves two ranges, 420 to 426 and kEdCmdStackV to kEdCmdCircle, with the id selecting the
// operation.
void align(const EdCmdCtx& c) { edAlignCmd(c.ws, c.sel, c.id, c.lp); }
void evenX(const EdCmdCtx& c) { edEvenSpaceX(c.ws, c.sel); }
void evenY(const EdCmdCtx& c) { edEvenSpaceY(c.ws, c.sel); }
void layout(const EdCmdCtx& c) { edLayoutManager(c.ws, c.sel); }
void mergeText(const EdCmdCtx& c) { msMergeText(c.ws); }
// The list arrives as a memory handle in the lParam; the selection in the context is left out.
void takeList(const EdCmdCtx& c) { msTakeList(c.ws, reinterpret_cast<GmHandle>(c.lp)); }
// Here the lParam is a window handle, the window the typed line is read from.
void typedLine(const EdCmdCtx& c) { cmdWinReadLine(c.ws, c.sel, reinterpret_cast<HWND>(c.lp)); }
void textEffect(const EdCmdCtx& c) { txfxCommand(c.ws, c.sel, c.id); }
void bitmapMode(const EdCmdCtx& c) { bmpSetMode(c.ws, c.sel, c.id); }
void bitmapCopy(const EdCmdCtx& c) { bmpMakeCopy(c.ws, c.sel); }
void bitmapConvert(const EdCmdCtx& c) { bmpConvert(c.ws, c.sel); }
// The lParam is cut down to an int, so a sender must not put a pointer or handle in it.
void shadowCopy(const EdCmdCtx& c) { bmpShadowCopy(c.ws, c.sel, static_cast<int>(c.lp)); }
void shadowDialog(const EdCmdCtx& c) { bmpShadowDlgCmd(c.ws, c.sel); }
void shadowGroup(const EdCmdCtx& c) { bmpShadowGroupCurrent(c.ws, c.sel, static_cast<int>(c.lp)); }
void transparent(const EdCmdCtx& c) { bmpTransparentCmd(c.ws, c.sel, c.id); }
// On a selected table the Field menu's Align, Border Style and Edit Option
// change every cell; report tables have no edit option of their own.
void fieldAlign(const EdCmdCtx& c)
{
    // Three-way choice in a fixed order: tables first, then notes, then everything else as a
    // field. No selection also ends in the last branch, which leaves that case to edFieldAlign.
    if (tbIsTable(c.sel))
        tbAllCellsAlign(c.ws, c.sel);
    else if (obGetType(c.sel) == kObtNote)
        edNoteAlign(c.ws, c.sel);
    else
        edFieldAlign(c.ws, c.sel);
}
void cellBorder(const EdCmdCtx& c)
{
    // Uses the same table test as fieldAlign but has no case for notes, which go to edFieldBorder
    // with the rest.
    if (tbIsTable(c.sel))
        tbAllCellsBorder(c.ws, c.sel);
    else
        edFieldBorder(c.ws, c.sel);
}
void lineSpacing(const EdCmdCtx& c) { edLineSpacing(c.ws, c.sel); }
void textFrame(const EdCmdCtx& c) { edTextFrameStyle(c.ws, c.sel); }
void spellCheck(const EdCmdCtx& c) { edSpellCheckCmd(c.ws, c.sel, true, nullptr); }
void fieldDataType(const EdCmdCtx& c) { edFieldDataType(c.ws, c.sel); }
void fieldEditOpt(const EdCmdCtx& c)
{
    // Compares the type itself instead of asking tbIsTable as the two handlers above do, so report
    // tables go to edFieldEditOption and not to the cell function.
    if (obGetType(c.sel) == kObtTable)
        tbAllCellsEditOpt(c.ws, c.sel);
    else
        edFieldEditOption(c.ws, c.sel);
}
void fieldLineCount(const EdCmdCtx& c) { edFieldLineCount(c.ws, c.sel); }
void fieldEquation(const EdCmdCtx& c) { edFieldEquation(c.ws, c.sel); }
void propSheet(const EdCmdCtx& c) { edTogglePropSheet(c.ws, c.sel); }
void fieldFocus(const EdCmdCtx& c) { edFieldFocus(c.ws, c.sel); }
void fieldNumber(const EdCmdCtx& c) { edFieldNumber(c.ws, c.sel); }
void fieldToList(const EdCmdCtx& c) { edEntryToList(c.ws, c.sel); }
void fieldToEntry(const EdCmdCtx& c) { edListToEntry(c.ws, c.sel); }
void fieldDefHeight(const EdCmdCtx& c) { edFieldDefaultHeight(c.ws, c.sel); }
void fieldFitSize(const EdCmdCtx& c) { edFieldFitSize(c.ws, c.sel); }
void borderOffset(const EdCmdCtx& c) { edBorderOffset(c.ws, c.sel); }
void textFormat(const EdCmdCtx& c) { edTextFormat(c.ws, c.sel); }
void fillPattern(const EdCmdCtx& c) { edFillPattern(c.ws, c.sel); }
void gradientType(const EdCmdCtx& c) { edGradientType(c.ws, c.sel); }
void lineEnds(const EdCmdCtx& c) { edLineEnds(c.ws, c.sel); }
void lineAttr(const EdCmdCtx& c) { edLineAttr(c.ws, c.sel); }
void gradientEdit(const EdCmdCtx& c) { edGradientEdit(c.ws, c.sel); }
// The fill kind is the distance from the hollow command: kEdCmdFillHollow gives 0, the next id 1.
// The row starts at that same id, so the result cannot be negative; the ids must stay in the order
// of the kinds.
void fillKind(const EdCmdCtx& c) { edSetFillKind(c.ws, c.sel, c.id - kEdCmdFillHollow); }
// The colour travels in the lParam and is narrowed to 32 bits.
void colorFromBar(const EdCmdCtx& c) { edColorFromBar(c.ws, c.sel, static_cast<int32_t>(c.lp)); }
// Passes both the id, which says what is to be coloured, and the 32-bit value from the lParam.
void colorCmd(const EdCmdCtx& c) { edColorCmd(c.ws, c.sel, c.id, static_cast<int32_t>(c.lp)); }

// Takes no selection, just the view and the id, which separates the commands of its range.
void textEditOnly(const EdCmdCtx& c) { edTextEditOnly(c.ws, c.id); }
void textIndent(const EdCmdCtx& c) { edTextIndent(c.ws); }
void fieldCorner(const EdCmdCtx& c) { fldCornerEdit(c.ws, c.sel); }
void verticalFont(const EdCmdCtx& c) { edDefaultVerticalFont(c.ws); }
void hatch(const EdCmdCtx& c) { edHatch(c.ws, c.sel, c.id); }
void hatchSpacing(const EdCmdCtx& c) { edHatchSpacing(c.ws, c.sel); }

void layerChange(const EdCmdCtx& c) { edChangeLayer(c.ws, c.sel); }
void layerEdit(const EdCmdCtx& c) { edSelectEditLayers(c.ws, c.sel); }
void layerHide(const EdCmdCtx& c) { edSelectHideLayers(c.ws, c.sel); }
void layerSelect(const EdCmdCtx& c) { edSelectByLayers(c.ws); }

void libraryTree(const EdCmdCtx& c) { edInsertFromLibraryTree(c.ws); }
// The packed object comes as a memory handle in the lParam, not through the selection.
void insertPacked(const EdCmdCtx& c) { edInsertPacked(c.ws, reinterpret_cast<GmHandle>(c.lp)); }
void insertObject(const EdCmdCtx& c) { edInsertObject(c.ws, reinterpret_cast<GmHandle>(c.lp)); }

// Serves the step range and the separate key range; edStepResize gets the raw id and lParam to
// tell them apart.
void stepResize(const EdCmdCtx& c) { edStepResize(c.ws, c.sel, c.id, c.lp); }
void resizePercent(const EdCmdCtx& c) { edResizePercent(c.ws, c.sel); }
void sameSize(const EdCmdCtx& c) { edSameSizeCmd(c.ws, c.sel, c.id); }
void newTextLine(const EdCmdCtx& c) { edNewTextLine(c.ws, c.lp); }
void locSize(const EdCmdCtx& c) { edLocSizeCmd(c.ws, c.sel); }

// The drawing tools' ids have no row here: the drawing mode takes them
// (edDrawCommand).
const EdCmdRow kRows[] = {
    {kEdCmdUndo, kEdCmdUndo, undo},
    {kEdCmdCut, kEdCmdCut, cut},
    {kEdCmdCopy, kEdCmdCopy, copy},
    {kEdCmdPaste, kEdCmdPaste, paste},
    {kEdCmdPasteAt, kEdCmdPasteAt, pasteAt},
    {kEdCmdCopySpecial, kEdCmdCopySpecial, copySpecial},
    {kEdCmdPasteSpecial, kEdCmdPasteSpecial, pasteSpecial},
    {kEdCmdDelete, kEdCmdDelete, del},
    {kEdCmdSelectAll, kEdCmdSelectAll, selectAll},
    {kEdCmdClone, kEdCmdClone, clone},
    {kEdCmdGroup, kEdCmdGroup, group},
    {kEdCmdUngroup, kEdCmdUngroup, ungroup},
    {kEdCmdComposite, kEdCmdComposite, composite},
    {kEdCmdSwap, kEdCmdSwap, swap},
    {kEdCmdFlipH, kEdCmdFlipH, flipH},
    {251, 251, closeEnds},
    {258, 258, connectAll},
    {kLnCmdMerge, kLnCmdMerge, joinLines},
    {272, 272, repeatLine},
    {kLnCmdConnect, kLnCmdConnect, joinLines},
    {276, 276, toCurve},
    {kEdCmdFlipV, kEdCmdFlipV, flipV},
    {kEdCmdShadow, kEdCmdLock, flag},
    {kEdCmdHide, kEdCmdHide, flag},
    {kEdCmdFlag200, kEdCmdFlag100, flag},
    {kEdCmdFlag400, kEdCmdFlag400, flag},
    {kEdCmdToBack, kEdCmdToBack, toBack},
    {kEdCmdToFront, kEdCmdToFront, toFront},
    {kEdCmdBackward, kEdCmdBackward, backward},
    {kEdCmdForward, kEdCmdForward, forward},
    {kEdCmdByPosition, kEdCmdByPosition, byPosition},
    {kEdCmdGoFirst, kEdCmdGoFirst, goFirst},
    {kEdCmdGoLast, kEdCmdGoLast, goLast},
    {kEdCmdGoPrev, kEdCmdGoPrev, goPrev},
    {kEdCmdGoNext, kEdCmdGoNext, goNext},
    {kEdCmdDefineName, kEdCmdDefineName, defineName},
    {kEdCmdListNames, kEdCmdListNames, listNames},
    {kEdCmdObjInfo, kEdCmdObjInfo, objInfo},
    {518, 518, listSourceEditor},
    {519, 519, tokenEditor},
    {kEdCmdBaseProperty, kEdCmdBaseProperty, baseProperty},
    {kEdCmdSearchObj, kEdCmdSearchObj, searchObj},
    {kEdCmdPassword, kEdCmdPassword, password},
    {kEdCmdEditObj, kEdCmdEditObj, editObj},
    {kEdCmdEditObjKey, kEdCmdEditObjKey, editObj},
    {kEdCmdTextProperty, kEdCmdTextProperty, textProperty},
    {kEdCmdUserObjRemove, kEdCmdUserObjRemove, userObjRemove},
    {kUoCmdTextFilled, kUoCmdTextFilled, userObjFilled},
    {1237, 1239, accepted},
    {kMsToolCmd, kMsToolCmd, multiSelect},
    {kEdCmdShapeOffer, kEdCmdShapeOffer, accepted},
    {kEdCmdEditText, kEdCmdEditText, editText},
    {kEdCmdEndTextEdit, kEdCmdEndTextEdit, endTextEdit},
    {kEdCmdRotateMouse, kEdCmdRotateMouse, rotateMouse},
    {kEdCmdRotateDialog, kEdCmdRotateDialog, rotateDialog},
    {kEdCmdRotate90, kEdCmdRotate90, rotate90},
    {kEdCmdSnapGrid, kEdCmdSnapGrid, snapGrid},
    {kEdCmdSnapLeft, kEdCmdSnapVCentre, snapPage},
    {kEdCmdMoveBy, kEdCmdMoveBy, moveBy},
    {760, 767, nudge},
    {830, 833, nudge},
    {420, 426, align},
    {kEdCmdStackV, kEdCmdCircle, align},
    {kEdCmdLayout, kEdCmdLayout, layout},
    {kEdCmdEvenSpaceX, kEdCmdEvenSpaceX, evenX},
    {kEdCmdEvenSpaceY, kEdCmdEvenSpaceY, evenY},
    {kMsCmdMergeText, kMsCmdMergeText, mergeText},
    {kMsCmdTakeList, kMsCmdTakeList, takeList},
    {920, 920, typedLine},
    {kTxfxFirst, kTxfxLast, textEffect},
    {kBmpCmdCopyMode, kBmpCmdAndMode, bitmapMode},
    {kBmpCmdMakeCopy, kBmpCmdMakeCopy, bitmapCopy},
    {kBmpCmdConvert, kBmpCmdConvert, bitmapConvert},
    {kBmpCmdShadowCopy, kBmpCmdShadowCopy, shadowCopy},
    {kBmpCmdShadowDlg, kBmpCmdShadowDlg2, shadowDialog},
    {kBmpCmdShadowGroup, kBmpCmdShadowGroup, shadowGroup},
    {kBmpCmdTransDialog, kBmpCmdTransRemove, transparent},
    {455, 455, objFont},
    {460, 460, objFont},
    {467, 467, cellBorder},
    {kEdCmdTxNormal, kEdCmdTxNormal, textStyle},
    {kEdCmdTxItalic, kEdCmdTxBold, textStyle},
    {kEdCmdTxStrike, kEdCmdTxStrike, textStyle},
    {kEdCmdTxBackground, kEdCmdTxBackground, textBackground},
    {kEdCmdTxWrap, kEdCmdTxWrap, textWrap},
    {kEdCmdTxSpacing, kEdCmdTxSpacing, lineSpacing},
    {kEdCmdTxFrame, kEdCmdTxFrame, textFrame},
    {kEdCmdSpellCheck, kEdCmdSpellCheck, spellCheck},
    {kEdCmdTxUpper, kEdCmdTxLower, textCase},
    {kEdCmdTxTitle, kEdCmdTxTitle, textCase},
    {kEdCmdTxLeft, kEdCmdTxRight, paraAlign},
    {kEdCmdTxJustify, kEdCmdTxJustify, paraAlign},
    {kEdCmdTxVertical, kEdCmdTxVertical, toVertical},
    {kEdCmdTxHorizontal, kEdCmdTxHorizontal, toHorizontal},
    {kEdCmdTxOrientation, kEdCmdTxOrientation, orientation},
    {kEdCmdStatusSize, kEdCmdStatusSize, statusSize},
    {kEdCmdStatusFace, kEdCmdStatusFace, statusFace},
    {470, 470, target},
    {kEdCmdAllProps, kEdCmdAllProps, allProps},
    {kEdCmdColorBar, kEdCmdColorBar, colorFromBar},
    {kEdCmdColorFore, kEdCmdColorFrame, colorCmd},
    {kEdCmdFillPattern, kEdCmdFillPattern, fillPattern},
    {kEdCmdGradientEdit, kEdCmdGradientEdit, gradientEdit},
    {kEdCmdGradientType, kEdCmdGradientType, gradientType},
    {504, 504, lineAttr},
    {505, 505, lineEnds},
    {kEdCmdFillHollow, kEdCmdFillGradient, fillKind},
    {522, 522, fieldAlign},
    {526, 526, fieldDataType},
    {529, 529, fieldEditOpt},
    {827, 827, fieldLineCount},
    {528, 528, fieldEquation},
    {kEdCmdPropSheet, kEdCmdPropSheet, propSheet},
    {kEdCmdLayerChange, kEdCmdLayerChange, layerChange},
    {kEdCmdLayerEdit, kEdCmdLayerEdit, layerEdit},
    {kEdCmdLayerHide, kEdCmdLayerHide, layerHide},
    {kEdCmdLayerSelect, kEdCmdLayerSelect, layerSelect},
    {kEdCmdFldFocus, kEdCmdFldFocus, fieldFocus},
    {kEdCmdFldNumber, kEdCmdFldNumber, fieldNumber},
    {kEdCmdFldToList, kEdCmdFldToList, fieldToList},
    {kEdCmdFldToEntry, kEdCmdFldToEntry, fieldToEntry},
    {kEdCmdFldDefHeight, kEdCmdFldDefHeight, fieldDefHeight},
    {kEdCmdFldFitSize, kEdCmdFldFitSize, fieldFitSize},
    {kEdCmdBorderOffset, kEdCmdBorderOffset, borderOffset},
    {kEdCmdTextFormat, kEdCmdTextFormat, textFormat},
    {kEdCmdLibraryTree, kEdCmdLibraryTree, libraryTree},
    {kEdCmdInsertPacked, kEdCmdInsertPacked, insertPacked},
    {kEdCmdInsertObject, kEdCmdInsertObject, insertObject},
    {kEdCmdTxSuperscript, kEdCmdTxSubscript, textEditOnly},
    {kEdCmdTxIndent, kEdCmdTxIndent, textIndent},
    {kFldCmdCorner, kFldCmdCorner, fieldCorner},
    {kEdCmdVerticalFont, kEdCmdVerticalFont, verticalFont},
    {kHatchCmdFirst, kHatchCmdLast, hatch},
    {kHatchCmdSpacing, kHatchCmdSpacing, hatchSpacing},
    {kEdCmdStepFirst, kEdCmdStepLast, stepResize},
    {kEdCmdStepKeyFirst, kEdCmdStepKeyLast, stepResize},
    {kEdCmdResizePercent, kEdCmdResizePercent, resizePercent},
    {kEdCmdSameWidth, kEdCmdSameSize, sameSize},
    {kEdCmdNewTextLine, kEdCmdNewTextLine, newTextLine},
    {kEdCmdLocSize, kEdCmdLocSize, locSize},
};

// Scans the rows from the top and stops at the first whose range holds the id: 203 fails the rows
// for 200, 201 and 202 and matches the fourth. If two ranges overlap, the earlier row wins, so a
// new row must not cover an id already taken. The pointer refers to the constant table and is
// never to be freed.
const EdCmdRow* findRow(int id)
{
    for (const EdCmdRow& r : kRows)
        if (id >= r.first && id <= r.last) return &r;
    return nullptr;
}
}  // namespace

// True also for the ids that are merely accepted. False does not mean edCommand ignores the id,
// since it still offers it to edDrawCommand.
bool edHasCommand(int id) { return findRow(id) != nullptr; }

// The table has the first say, so an id given a row here no longer reaches the drawing mode. The
// selection and lParam are passed on unchecked; each handler, or the function it calls, has to
// cope with a null selection and interpret the lParam for its own command.
LRESULT edCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    // The context is a temporary that ends with this statement, so a handler must not keep a
    // reference or pointer to it.
    if (const EdCmdRow* row = findRow(id)) row->run(EdCmdCtx{view, sel, id, lp});
    else edDrawCommand(view, sel, id, lp);
    // Results of the called functions, such as the bool of edDelete, are dropped on the way, so
    // the caller cannot tell a refused command from one that was carried out.
    return 0;
}
