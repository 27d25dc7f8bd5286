// The range rules of the chart property sheets: the data range computed
// from the Data page's text, and the plot range and base value adjusted to
// it, each by the rule of its kind. They work on the sheet's working copy of
// the fixed part; nothing here touches a record or a window.
#pragma once
#include <cstdint>
#include "graphics/grfdata.h"

// XY: data range from the pairs; a plot limit that the data passes by more
// than a thousandth of the span moves out to the data plus an eighth of the
// span. False (nothing changed) when the text does not parse into pairs.
bool grfRangeRuleXY(PlotChartData* d, const char* text);
// TS: data Y range from the values, data X from 0 to n x increment; an
// empty or inverted plot range takes the data range (X up to one increment
// further), then widens to hold it. *n gets the count of values. False
// (nothing changed) when the text does not parse into values.
bool grfRangeRuleTS(PlotChartData* d, const char* text, int32_t* n);
// The X increment of a TS plot: first X 0, last X n x increment.
void grfIncrementRule(PlotChartData* d, double increment, int32_t n);
// Bar: the first word of each non-empty line is its value; an empty plot
// range becomes (0 or min - span / 4) ... max; a base value outside the plot
// range becomes its minimum. False (nothing changed) when a first word is
// no number or there is no value.
bool grfRangeRuleBar(BarChartData* d, const char* text);

// Integers typed in a page's edit: blanks trimmed, digits only (with a sign
// when signed), inside the 32-bit range. False leaves *out unchanged.
bool grfParseInt(const char* text, bool allowSign, int32_t* out);
