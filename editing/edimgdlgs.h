// The picture effect dialogs of the Bitmap menu and what they share: the
// sliders (an edit field beside a horizontal scroll bar), the saved and
// working copies of the object record, the owner-drawn preview and the
// soften-edges pixel work. The commands that open them: editing/edimgdlg.h.
//
// "Adjust Color" and "Special Effects" change the page object itself while
// they are open (Instant Preview) and put its saved copy back before each
// trial and on Cancel; "Soften Edges", "Add Noise" and "Oil Paint Effect"
// work on a working copy shown in their preview button (150), and only OK
// puts that copy in the object's place.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// One slider: edit field, scroll bar, the scroll bar's range, the limits a
// value is held to, the page step and the start (and Reset) value.
struct ImgSlider {
    int16_t edit;
    int16_t bar;
    int16_t rangeLow, rangeHigh;
    int16_t low, high;
    int16_t page;
    int16_t start;
};

// The sliders of each dialog.
extern const ImgSlider kImgColorSliders[4];   // brightness, contrast, hue, saturation
extern const ImgSlider kImgSefSliders[5];     // sharpen, filter, posterize, mosaic, solarize
extern const ImgSlider kImgNoiseSlider;
extern const ImgSlider kImgOilSlider;

// Sets up every slider of the table: range, position and edit text of its
// start value (or of values[i] when values is given).
void imgSliderInit(HWND dlg, const ImgSlider* sliders, int count, const int16_t* values);
// Shows a value in the slider's edit and scroll bar.
void imgSliderShow(HWND dlg, const ImgSlider& s, int16_t value);
// WM_HSCROLL from one of the table's scroll bars: line arrows step by 1,
// page clicks by the page step, the thumb's final position sets the value
// directly; the value is held to the slider's limits. Non-zero when the
// notification acted (a step at a limit included); 0 for other codes, for
// other scroll bars and for a thumb position equal to the value.
int imgSliderScroll(HWND dlg, WPARAM codePos, HWND bar, const ImgSlider* sliders, int count);

// Reads a whole number (blanks around it allowed, an optional sign); false
// for anything else, an empty field included.
bool imgReadInt(HWND dlg, int16_t id, int32_t* out);

// Puts the source record's bytes (as many as its length word says) over the
// target, resizing the target to hold them; the target's place in the page
// list and in its group is kept, and the page view (when given) re-links
// it. The target, or none (nothing copied) when the source holds no sound
// record or the target cannot grow.
GmHandle imgRestoreCopy(HWND ws, GmHandle target, GmHandle source);

// Draws the working copy into the preview button's DC: the picture's pixel
// rectangle shrunk (never enlarged) to the button's client area, centred.
void imgDrawSample(HWND dlg, HDC dc, GmHandle work);

// The dialogs; each answers non-zero on OK. Adjust Color and Special
// Effects change the page object, whose record may come back as another
// handle (*obj then names it); the four values of Adjust Color go in and
// come back.
int imgColorDlg(HWND ws, GmHandle* obj, int16_t* brightness, int16_t* contrast, int16_t* hue,
                int16_t* saturation);
int imgSefDlg(HWND ws, GmHandle* obj);
int imgSoftenDlg(HWND ws, GmHandle obj);
int imgNoiseDlg(HWND ws, GmHandle obj);
int imgOilDlg(HWND ws, GmHandle obj);

// Special Effects' five values (sharpen, filter, posterize, mosaic,
// solarize) on the object, in that order, each left out at its no-change
// value or outside its range. The object after the effects.
GmHandle imgSefApply(GmHandle obj, const int16_t values[5]);

// Soften Edges' shapes, edge bits and intensity scale.
enum { kImgSoftRect = 1, kImgSoftEllipse = 2, kImgSoftEach = 3 };
enum { kImgEdgeLeft = 1, kImgEdgeRight = 2, kImgEdgeTop = 4, kImgEdgeBottom = 8 };
// Lightens (change > 0) or darkens one 8-bit channel by change thousandths
// of the full range (-1000..1000), rounded half away from zero and held to
// 0..255: the same step as the brightness effect.
uint8_t imgShiftChannel(uint8_t v, int32_t change);
// Softens the picture's edges in the object (a bitmap record) in place:
// shape 1 rectangular and 2 elliptical rings growing out from the picture
// shrunk by the edge size, shape 3 the chosen edges' bands; steps 0 gives
// rings of one pixel. White lightens, black darkens. The progress bar (or
// none) follows the rings. Non-zero when the picture was worked on (an edge
// size of 0 does nothing and answers non-zero).
int imgSoftenEdges(GmHandle obj, int16_t shape, int16_t edges, int32_t size, int32_t steps, bool black,
                   HWND progress);
int imgSoftenEdgesEach(GmHandle obj, int16_t edges, int32_t size, int32_t steps, bool black, HWND progress);
// The soften-edges colour the next dialog starts with (remembered for the
// life of the program).
bool imgSoftenBlack();
void imgSetSoftenBlack(bool black);

// Applies an effect to the page object; when the record comes back as
// another handle, that handle takes the old one's place in the page list
// and as the current object. The object after the effect.
GmHandle imgApplyToPage(HWND ws, GmHandle obj, int16_t code, int16_t a, int16_t b, int16_t* changed);
// The same for a record that an effect answered (none keeps the old one).
GmHandle imgAdoptOnPage(HWND ws, GmHandle old, GmHandle h);
// Shows a dialog's error box and gives the field the focus with its text
// selected.
void imgFieldError(HWND dlg, int16_t id, const char* text);
// Whether an edit's losing the focus should try its value: not when the
// focus went to Cancel, so that leaving a bad field by Cancel shows no box.
bool imgKillFocusActs(HWND dlg);
