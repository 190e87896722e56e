// The whole program reading a fuzzed file in one of its file operations
// (additions, deletions, modifications): the keys lead to the operation and
// name the file, whose contents are the fuzzed bytes. Besides what every run
// must hold, a note that stops the file names a line the file has.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cp866.h"
#include "fuzz.h"

#ifndef FUZZ_FILE_OP
#error "FUZZ_FILE_OP names the file operation of the target"
#endif

namespace {
const fuzz::FileOp& op() {
  static const fuzz::FileOp* found = [] {
    for (const fuzz::FileOp& o : fuzz::program().fileOps)
      if (o.name == FUZZ_FILE_OP) return &o;
    fuzz::require(false, "the program has no such file operation", FUZZ_FILE_OP);
    return static_cast<const fuzz::FileOp*>(nullptr);
  }();
  return *found;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::Program& p = fuzz::program();
  const fuzz::FileOp& o = op();
  std::string file(reinterpret_cast<const char*>(data), size);
  fuzz::Outcome out = fuzz::runProgram(p, o.keys, {{o.fileName, file}});
  long lines = fuzz::lineCount(file);
  // The stop note may stand in the result file, on the screens, or both.
  std::vector<long> stops = fuzz::stopLines(out.result, o.kind);
  for (long n : fuzz::stopLines(kit::utf8ToCp866(out.screens), o.kind)) stops.push_back(n);
  if (std::getenv("FUZZ_VERBOSE"))
    std::fprintf(stderr, "%zu bytes of result, %zu stop notes, %ld lines\n", out.result.size(), stops.size(), lines);
  for (long n : stops) {
    fuzz::require(n >= 1 && n <= lines, "the stop note names a line the file does not have",
                  std::to_string(n) + " of " + std::to_string(lines) + " lines");
    fuzz::feature(uint64_t(n == lines) * 7 + 1);
  }
  fuzz::feature(std::hash<std::string>()(out.result.substr(0, 4096)));
  return 0;
}
