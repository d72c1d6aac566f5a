#pragma once

#include "host/Options.h"

#include <ostream>

// `nubrik-host info`: returns the exit status.
int RunInfo(const InfoOptions& options, const std::string& componentFolder, std::ostream& out);
