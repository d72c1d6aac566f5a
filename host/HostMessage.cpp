/*
 * Writes one prefixed line to standard error, with the text made printable first.
 */
#include "host/HostMessage.h"

#include "hosting/Utf8Sequence.h"

#include <cstdio>

void PrintHostMessage(const std::string& text)
{
  std::fprintf(stderr, "nubrik-host: %s\n", PrintableText(text).c_str());
}
