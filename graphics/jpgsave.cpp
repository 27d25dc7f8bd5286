// The "Save to JPEG" dialog. The preview is a real JPEG file written to a
// temporary "~" name the dialog owns from opening to closing, so the size
// shown is the size the user will get.
#include "graphics/jpgsave.h"
#include "graphics/imglayer.h"
#include "graphics/jpgopt.h"
#include "graphics/imgviewer.h"
#include "foundation/cfg.h"
#include "foundation/dlg.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include <cstdio>
#include <cstring>

namespace {

// Runs two dialogs through one procedure: one saves a picture the caller holds, the other first
// opens a picture file and converts it. Both keep a SaveDlg on the caller's stack, reached through
// DWLP_USER, and its picture pointer names what jpgWriteFile encodes. Preview and the final save
// both go through jpgWriteFile, which reads the options from the controls each time. The preview
// file counts as present only when it is not empty, so creating it empty or deleting it both mean
// that there is no preview yet. The entry functions delete it after the dialog closes.
struct SaveDlg {
    ImgBitmapDesc* picture;
    char* fileName;
    char preview[kFlPathMax];
    // The convert dialog's own picture, filled by Open, and its file.
    ImgBitmapDesc source;
    char sourceName[kFlPathMax];
};

const char kSourceSetting[] = "ImageFileSrc_Path";
// Pairs of label and patterns, each ended by a NUL; the literal's own terminator adds the second
// NUL that closes the list.
const char kPictureFilter[] =
    "All Image File\0*.bmp;*.dib;*.jpg;*.jff;*.jtf;*.pcx;*.png;*.tif\0Bitmap (*.bmp)\0*.bmp;*.dib\0"
    "JPEG (*.jpg)\0*.jpg;*.jff;*.jtf\0PCX (*.pcx)\0*.pcx\0TIFF (*.tif)\0*.tif\0All (*.*)\0*.*\0";

SaveDlg* saveStateOf(HWND dlg) { return reinterpret_cast<SaveDlg*>(GetWindowLongPtrA(dlg, DWLP_USER)); }

HINSTANCE saveInstanceOf(HWND owner)
{
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

// The byte count of an existing file; 0 for none or an empty one.
uint32_t fileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!path[0] || !GetFileAttributesExA(path, GetFileExInfoStandard, &a)) return 0;
    // A file of 4 GB or more does not fit the result and is reported as the largest value, so that
    // its low half cannot pass for a small or empty size.
    return a.nFileSizeHigh ? 0xFFFFFFFFu : a.nFileSizeLow;
}

bool readOptions(HWND dlg, int16_t* format, int16_t* level)
{
    if (jpgReadOptions(dlg, format, level)) {
        // No selection or an unknown name reads as 0 and takes the default format; only a bad
        // level is refused with a message.
        if (*format == 0) *format = kJpgFormatDefault;
        return true;
    }
    msgErrorId(dlg, kJpgTextBadLevel);
    HWND edit = GetDlgItem(dlg, kJpgIdLevel);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    return false;
}

void onInit(HWND dlg, SaveDlg* st)
{
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(st));
    st->preview[0] = 0;
    char temp[kFlPathMax] = "~";
    // Created empty in the temporary folder, so the name stays ours.
    if (flMakeTempName(temp, false, true)) strcpy(st->preview, temp);
    if (st->fileName) SetDlgItemTextA(dlg, kJpgIdTarget, st->fileName);
    int16_t f = 0, l = 0;
    jpgGetRemembered(&f, &l);
    jpgFillOptions(dlg, f, l);
}

void onSaveTo(HWND dlg)
{
    char path[kFlPathMax] = "";
    GetDlgItemTextA(dlg, kJpgIdTarget, path, sizeof path);
    static const char kFilter[] = "JPG File (*.jpg)\0*.jpg\0";
    if (flSaveDialog(dlg, "Save to JPG File", path, "jpg", kFilter)) SetDlgItemTextA(dlg, kJpgIdTarget, path);
}

void onPreview(HWND dlg, SaveDlg* st)
{
    // Cleared first, so that a refused level or a failed write does not leave the size of an
    // earlier preview on show.
    SetDlgItemTextA(dlg, kJpgIdResultSize, "");
    if (st->preview[0]) {
        int16_t f, l;
        // Checked here for its message, as jpgWriteFile returns 0 silently on a bad level.
        if (!readOptions(dlg, &f, &l)) return;
        if (jpgWriteFile(dlg, st->preview)) {
            char text[16];
            jpgFormatSize(fileSize(st->preview), text);
            SetDlgItemTextA(dlg, kJpgIdResultSize, text);
        }
    }
    InvalidateRect(GetDlgItem(dlg, kJpgIdResult), nullptr, TRUE);
}

// Opens the viewer on a copy of the path; the viewer owns the copy.
void viewFile(HWND dlg, const char* path)
{
    GmHandle name = gmFromStr(path);
    // When no viewer opens, the block is still ours and must be freed here.
    if (name && !ivwOpen(dlg, name)) gmFree(name);
}

void onMaxView(HWND dlg, SaveDlg* st)
{
    if (!st->preview[0]) return;
    if (fileSize(st->preview) == 0)
        msgWarning(dlg, "Please click the Preview button first before viewing it in maximum size.");
    else
        viewFile(dlg, st->preview);
}

void onViewSource(HWND dlg, SaveDlg* st)
{
    if (st->sourceName[0] && flExists(st->sourceName)) viewFile(dlg, st->sourceName);
}

void setNumber(HWND dlg, int id, uint32_t n)
{
    char text[16];
    jpgFormatSize(n, text);
    SetDlgItemTextA(dlg, id, text);
}

// Open: a source other than the one held replaces it; the sizes show what
// is held now.
void onOpen(HWND dlg, SaveDlg* st)
{
    char path[kFlPathMax] = "";
    char folder[kCfgMaxText] = "";
    // Leaves room for an added backslash and the NUL. A longer folder is skipped and the dialog
    // opens without a starting folder.
    if (cfgGetStr(kSourceSetting, folder) > 0 && strlen(folder) + 1 < sizeof path) {
        strcpy(path, folder);
        if (path[strlen(path) - 1] != '\\') strcat(path, "\\");
    }
    if (!flOpenDialog(dlg, "Open an Image File", path, nullptr, kPictureFilter)) return;
    SetDlgItemTextA(dlg, kJpgIdSource, path);
    // Read back, so that the code below works with the name as the control holds it.
    GetDlgItemTextA(dlg, kJpgIdSource, path, sizeof path);
    uint32_t bytes = st->source.dib ? fileSize(st->sourceName) : 0;
    // Compared without regard to case, so choosing the held file again does not reload it or
    // discard its preview.
    if (lstrcmpiA(path, st->sourceName) != 0 && path[0]) {
        // The preview shows the old source. Only the file goes; its name is kept, and the next
        // Preview writes to it again.
        if (st->preview[0]) DeleteFileA(st->preview);
        imgDescFree(&st->source);
        memset(&st->source, 0, sizeof st->source);
        bytes = 0;
        if (imgLoadFile(path, &st->source) == kImgOk) bytes = fileSize(path);
        else memset(&st->source, 0, sizeof st->source);
        strcpy(st->sourceName, path);
    }
    if (st->source.dib && bytes) {
        setNumber(dlg, kJpgIdSourceSize, bytes);
        setNumber(dlg, kJpgIdSourceWidth, static_cast<uint32_t>(st->source.width));
        setNumber(dlg, kJpgIdSourceHeight, static_cast<uint32_t>(st->source.height));
    } else {
        SetDlgItemTextA(dlg, kJpgIdSourceSize, "");
        SetDlgItemTextA(dlg, kJpgIdSourceWidth, "");
        SetDlgItemTextA(dlg, kJpgIdSourceHeight, "");
    }
    // The result size and target belong to the earlier choice, and are cleared even when the same
    // file was chosen again.
    SetDlgItemTextA(dlg, kJpgIdResultSize, "");
    SetDlgItemTextA(dlg, kJpgIdTarget, "");
    InvalidateRect(GetDlgItem(dlg, kJpgIdSourceView), nullptr, TRUE);
    InvalidateRect(GetDlgItem(dlg, kJpgIdResult), nullptr, TRUE);
    cfgSetDirOf(kSourceSetting, path);
}

void onSaveNow(HWND dlg, SaveDlg* st)
{
    int16_t f, l;
    if (!readOptions(dlg, &f, &l)) return;
    char target[kFlPathMax] = "";
    GetDlgItemTextA(dlg, kJpgIdTarget, target, sizeof target);
    if (!target[0]) {
        msgError(dlg, "You must specify a file name to save to, or select Cancel to end without saving.");
        return;
    }
    if (flExists(target) && !flConfirmOverwrite(dlg, target)) return;
    // A failed write ends here with the dialog still open, the remembered options unchanged and
    // the caller's name untouched.
    if (!jpgWriteFile(dlg, target)) return;
    jpgSetRemembered(f, l);
    // The target may fill the whole local buffer, so the caller's buffer must hold kFlPathMax
    // bytes.
    if (st->fileName) strcpy(st->fileName, target);
    msgMessage(dlg, "JPEG file saved", MB_OK);
}

// The result preview: the written JPEG read back and drawn shrunk to the
// button, never enlarged.
void onDrawResult(const DRAWITEMSTRUCT* di, SaveDlg* st)
{
    // Painted first, as the shrunk picture may not cover the button, and the white must also
    // replace an old picture when no preview exists.
    FillRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!st->preview[0] || fileSize(st->preview) == 0) return;
    ImgBitmapDesc d;
    if (imgLoadFile(st->preview, &d) != kImgOk) return;
    PageRect r = {di->rcItem.left, di->rcItem.top, di->rcItem.right, di->rcItem.bottom};
    // The last argument gives the picture away with the call, so it is freed here only when
    // painting fails. onDrawSource passes false because its picture is needed again.
    if (!imgPaintDesc(di->hDC, &d, &r, SRCCOPY, 8, 9, true)) imgDescFree(&d);
}

// The source preview: the opened picture shrunk to the button, never
// enlarged, the picture kept.
void onDrawSource(const DRAWITEMSTRUCT* di, SaveDlg* st)
{
    FillRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!st->source.dib) return;
    PageRect r = {di->rcItem.left, di->rcItem.top, di->rcItem.right, di->rcItem.bottom};
    imgPaintDesc(di->hDC, &st->source, &r, SRCCOPY, 8, 9, false);
}

INT_PTR CALLBACK saveProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        onInit(dlg, reinterpret_cast<SaveDlg*>(lp));
        return TRUE;
    }
    SaveDlg* st = saveStateOf(dlg);
    // Dialog messages can arrive before WM_INITDIALOG, when no state is attached yet.
    if (!st) return FALSE;
    switch (msg) {
    case WM_VSCROLL:
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kJpgIdLevelSpin, kJpgIdLevel, 1, kJpgLevelMin,
                     kJpgLevelMax);
        return TRUE;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        // Only full redraws count; a change of focus or selection would otherwise load the JPEG
        // again for nothing.
        if (di->CtlID == kJpgIdResult && (di->itemAction & ODA_DRAWENTIRE)) onDrawResult(di, st);
        if (di->CtlID == kJpgIdSourceView && (di->itemAction & ODA_DRAWENTIRE)) onDrawSource(di, st);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kJpgIdSaveTo: onSaveTo(dlg); return TRUE;
        case kJpgIdPreview: onPreview(dlg, st); return TRUE;
        case kJpgIdMaxView: onMaxView(dlg, st); return TRUE;
        case kJpgIdOpen: onOpen(dlg, st); return TRUE;
        case kJpgIdViewSource: onViewSource(dlg, st); return TRUE;
        case IDOK: onSaveNow(dlg, st); return TRUE;
        // The one place that ends the dialog. A successful save leaves it open, so the same
        // picture can be written again with other options.
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        case kJpgIdHelp: hlpShowKeyword(dlg, "Save to JPEG file"); return TRUE;
        default: break;
        }
        break;
    default: break;
    }
    return FALSE;
}

} // namespace

void jpgFormatSize(uint32_t bytes, char* out)
{
    char digits[12];
    snprintf(digits, sizeof digits, "%u", bytes);
    const size_t n = strlen(digits);
    size_t o = 0;
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the
        // 2 and one before the 5. The longest result, 4,294,967,295, needs 14 bytes with its NUL.
        if (i && (n - i) % 3 == 0) out[o++] = ',';
        out[o++] = digits[i];
    }
    out[o] = 0;
}

int jpgWriteFile(HWND dlg, const char* path)
{
    // The window must be a dialog run by saveProc, since its DWLP_USER value is taken as a
    // SaveDlg.
    SaveDlg* st = saveStateOf(dlg);
    if (!st || !st->picture || !st->picture->dib || !path || !path[0]) return 0;
    int16_t f = 0, l = 0;
    if (!jpgReadOptions(dlg, &f, &l)) return 0;
    if (f == 0) f = kJpgFormatDefault;
    return imgSaveFile(path, st->picture, f, imgQualityFactor(l)) == kImgOk ? 1 : 0;
}

int jpgSaveDlg(HWND owner, ImgBitmapDesc* picture, char* fileName)
{
    SaveDlg st = {};
    st.picture = picture;
    st.fileName = fileName;
    DialogBoxParamA(saveInstanceOf(owner), "jpgisave", owner, saveProc, reinterpret_cast<LPARAM>(&st));
    // The dialog is gone by now together with the viewers it owned, so none of them still needs
    // the file.
    if (st.preview[0]) DeleteFileA(st.preview);
    return 0;
}

int jpgCmdConvert(HWND owner, char* fileName)
{
    SaveDlg st = {};
    // Points into the same structure, so a picture loaded by onOpen is at once the one to save.
    // The structure must therefore not be copied or moved while in use.
    st.picture = &st.source;
    st.fileName = fileName;
    DialogBoxParamA(saveInstanceOf(owner), "jpgicvtsave", owner, saveProc, reinterpret_cast<LPARAM>(&st));
    if (st.preview[0]) DeleteFileA(st.preview);
    // The opened picture belongs to this dialog, unlike the one given to jpgSaveDlg, which stays
    // with its caller.
    imgDescFree(&st.source);
    return 0;
}
