// The text colour of a new object made from the page's colours.
#pragma once
#include "foundation/gm.h"

// A new object's second colour draws its text (texts, chart titles): taken
// from a page whose fill matches its background it would hide the text, so
// it becomes the line colour, else the opposite of the background. True when
// it changed.
bool edReadableTextColour(GmHandle obj);
