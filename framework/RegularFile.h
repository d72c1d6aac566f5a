#pragma once

#include <cstddef>
#include <string>

// Reads the whole of a regular file of at most maxBytes into out. Anything
// else fails without waiting or growing: a missing or unreadable path, a
// folder, a pipe or device, a file larger than maxBytes. out is left alone on
// failure.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* out);
