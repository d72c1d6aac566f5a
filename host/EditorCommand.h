#pragma once

#include "host/Options.h"

#include <string>

// `nubrik-host editor`: returns the exit status; throws HostError.
int RunEditor(const EditorOptions& options, const std::string& componentFolder);
