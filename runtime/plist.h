// Pick lists at run time: an entry or list box's items in an in-place
// drop-down under the box (the fill-in engine's hooks rwsDropList and
// rwsShowDropDown), the choice put into the box with the item's and the
// box's commands run after it (command 9631), and the arrow keys stepping
// through a list box's items.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "fillin/ibrec.h"
#include "foundation/gm.h"

enum : int16_t { kPlEntryListId = 9631 };

// Lines a drop-down of that many items shows: more than 11 show 12; 0
// items show none.
int plDropLines(int items);
// Items of the text ("\n" between them), each cut before "::" when the items
// carry commands.
std::string plDisplayItems(const std::string& items, bool commands);
bool plShowDropDown(HWND view, InputBoxRec* box, GmHandle items, char separator, const char* current, int sort,
                    int id);
bool plDropDownEntry(HWND view, InputBoxRec* box);
// The items a box offers ("\n" between them): its own list, else the
// field's value list, else the lines of its list source; "" for none (a
// data-source query gives none).
std::string plBoxItems(HWND view, const InputBoxRec* box);
// The box's list source: its own, else its field's; "" for none.
std::string plBoxSource(const InputBoxRec* box);
// The lines of the list source's section: the file and section separated by
// a line break or else a comma, a file without folder taken from the form's
// folder; "" when there are none (a file that cannot be opened is reported).
std::string plSourceItems(HWND view, const std::string& source);
// The same as a new block; none when there are no items.
GmHandle plBoxList(HWND view, const InputBoxRec* box);
// The field's option word (kFlo*); 0 without a field.
int32_t plListOptions(const InputBoxRec* box);
// The commands after "::" of the first item whose value part (trimmed of
// blanks, CR and LF) equals value; "" when no item has that value.
std::string plItemCommands(const std::string& items, const std::string& value);

// Puts text into the current box as the user's choice: the page window
// takes the focus, an open edit ends unchecked, the value is set and the
// computed boxes updated; then the chosen item's commands (items carrying
// commands) and, when they answer 1, the box's exit commands run; when
// those answer 1 too and moveOn is set the focus moves on to the next field
// (WM_COMMAND 1).
// The form is marked modified. 1 when the commands all answered 1, 0
// without a current box, else the commands' answer.
int plApplyChoice(HWND view, const char* text, bool moveOn);
// Command 9631: the drop-down's ending notification; 1 when a choice was
// put into the current box (nothing for a cancelled drop-down).
int plOnSelect(HWND view, WPARAM wp, LPARAM lp);

// The list-step state: on at position -1 when a list box is entered, off
// when it is left. Both answer 1.
int plStepOn(HWND view);
int plStepOff(HWND view);
// The Up and Down keys on box n while the list step is on: the item one
// back or one on (Down from -1 is the first item) is applied as a choice and
// its position kept, the box staying current; true when an item was chosen.
// Up at the first item and Down at the last do nothing.
bool plKeyStep(HWND view, int16_t n, UINT key);

// The drop-down of a linked box's keys (id 9633): the values of the box's
// key field in its own database, sorted, the box's text chosen; cells of
// tables have none. True when it opened.
bool plDropDownObjLink(HWND view, InputBoxRec* box);
// Command 9633: the chosen key set into the current box (not a table's
// cell) and, for a key that is not empty, the record with that key (case
// ignored) imported into the form. 1 when a choice was applied.
int plOnObjLinkSelect(HWND view, WPARAM wp, LPARAM lp);

// The fill-in hook rwsFillRowFromRecord: each column link of fields (tag 8
// of a table's link record) takes the record's value of its field (the
// linked database's FormID, else the form's) into the cell of its column in
// the row of the table whose head box is head; a field the record lacks
// empties its cell. The computed boxes are updated after. True when a cell
// changed.
bool plFillFromRecord(HWND view, int16_t head, GmHandle image, GmHandle fields, int16_t row);
// The fill-in hook rwsDropDbList: the key values of the database linked to
// the cell's table as a sorted drop-down (id 9632) with the cell's text; the
// keys are read anew when the file changed. False for a file that is gone.
bool plDropDownLinked(HWND view, InputBoxRec* box);
// Command 9632: the chosen key set into the current cell and, for a key
// that is not empty, the row filled from the record with that key (case
// ignored). 1 when a choice was applied.
int plOnLinkedSelect(HWND view, WPARAM wp, LPARAM lp);
