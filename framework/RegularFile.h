#pragma once

#include <cstddef>
#include <string>

// Reads the whole of a regular file of at most maxBytes into out. Anything
// else fails without waiting or growing: a missing or unreadable path, a
// folder, a pipe or device, a file larger than maxBytes. out is left alone on
// failure; why, when given, names the path and the reason.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* out, std::string* why = nullptr);

// Replaces the file at path by the bytes, whole or not at all: written to a
// temporary file in the same folder (removed by the host's signal clean-up
// too) and renamed over the file. A symbolic link is written through, a
// dangling one creates its target; a folder, pipe or device is never
// replaced; a file replaced passes on its permission bits. On failure why,
// when given, names the path and the reason, and any previous file is left
// whole.
bool WriteFileReplacing(const std::string& path, const char* data, size_t size, std::string* why = nullptr);
