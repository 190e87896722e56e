// The whole program driven by a fuzzed key script over its small example
// data file: after the data file name the fuzzed bytes are the keyboard,
// and the run ends when they do. runProgram checks what must hold after any
// run: status 0 or 1, no sanitizer report, no hang, no working file left,
// nothing new in the directory, the data file as it was or loading whole.
#include <string>

#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::Program& p = fuzz::program();
  fuzz::Outcome o = fuzz::runProgram(p, std::string(reinterpret_cast<const char*>(data), size));
  // Guidance: each screen the run showed is a feature.
  const std::string mark = "=== screen ===\n";
  for (std::size_t at = o.screens.find(mark); at != std::string::npos;) {
    std::size_t next = o.screens.find(mark, at + mark.size());
    std::string_view screen(o.screens.data() + at, (next == std::string::npos ? o.screens.size() : next) - at);
    fuzz::feature(std::hash<std::string_view>()(screen));
    at = next;
  }
  return 0;
}
