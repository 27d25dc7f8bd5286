// Straightening a fitted text lives with the fitting.
#pragma once
#include "richtext/txfit.h"
