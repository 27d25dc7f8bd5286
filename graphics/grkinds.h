// The rows of the graphics types in the model's table of kind operations
// (model/obkind.h), and the image import the page backgrounds use.
#pragma once

void grRegisterKinds();
