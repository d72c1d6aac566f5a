#pragma once

// An outside header, declared in its folder's own file.
#   include   <outside.h>
