// The rows of user objects and anchors in the model's table of kind
// operations (model/obkind.h).
#pragma once

void uobRegisterKind();
