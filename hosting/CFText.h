#pragma once

#include "platform/audiounit/CoreFoundation.h"

#include <string>

// UTF-8 text of a CF string ("" for null).
std::string CFTextToString(CFStringRef str);
// A new CF string (+1) of UTF-8 text.
CFStringRef CFTextCreate(const std::string& text);
