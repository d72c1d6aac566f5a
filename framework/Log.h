#pragma once

#include "platform/wdl/WDL_String.h"

// Trace hook called by the framework's entry points with their own name. It
// writes nothing: the system keeps no log.
void Trace(const char* funcName, int line, const char* format, ...)
  __attribute__((format(printf, 3, 4)));

// Local time as "%Y%m%d %H:%M " followed by the UTC offset "+hhmm" or "-hhmm".
// One static buffer shared by all callers.
const char* CurrentTime();

// Names for traces; always "".
const char* AUSelectorName(int selector);
const char* AUPropertyName(int propertyID);
const char* AUScopeName(int scope);

// Writes the formatted text, trailing white space removed, with CR LF to stderr.
void DebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool IsWhitespace(char c);

// "[" + month and day + " " + hours and minutes + "]" from __DATE__ / __TIME__ forms.
void FormatBuildStamp(const char* date, const char* time, WDL_String* out);
// text + " " + the stamp, in a static text.
const char* AppendBuildStamp(const char* date, const char* time, const char* text);
