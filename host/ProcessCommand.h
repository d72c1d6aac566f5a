#pragma once

#include "host/Options.h"

#include <string>

// `nubrik-host process`: returns the exit status; throws HostError.
int RunProcess(const ProcessOptions& options, const std::string& componentFolder);
