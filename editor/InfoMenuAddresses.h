#pragma once

// The web pages the info menu opens: the manual (a PDF document) and the
// change log that tells whether a newer version exists.
inline constexpr const char* kManualURL = "https://www.corvelline.example/nubrik/Nubrik-Manual.pdf";
inline constexpr const char* kVersionCheckURL = "https://www.corvelline.example/nubrik/#changelog";
