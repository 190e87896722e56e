// A program's data-file reader over fuzzed bytes: the records read write
// back as lines that read again to the same records, and a fault is reported
// at a line of the text. Addition files have the data file's layout.
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::Program& p = fuzz::program();
  fuzz::checkRoundTrip(p.read, p.writesBack ? p.write : fuzz::Writer(), std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
