// Writes the order form of the data-entry samples (samples/order.qz).
#pragma once
#include <string>

// True when the form was written to the path.
bool writeOrderForm(const std::string& path);
