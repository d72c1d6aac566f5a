#pragma once

#include <string>

// One line on standard error, after "nubrik-host: ". Every message goes
// through here: the names and texts the user gives may hold any byte, and
// their control characters and stray bytes are shown escaped (PrintableText)
// so that none splits the line or steers the terminal.
void PrintHostMessage(const std::string& text);
