#pragma once

#include "high/HighPart.h"
#include "low/Low.h"

#include <outside.h>
#include <vector>
