// The check of text files from the command line: PROGRAM --check [--as
// KIND] FILE... reads each file in its layout, as the program would, and
// says every fault it finds as "FILE:LINE:COLUMN: message", the form that
// editors and compilers use. It only reads: nothing is created, locked or
// written.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace kit {

struct ShellConfig;

// The largest record a check reads into.
inline constexpr std::size_t kCheckRecordBytes = 4096;

// What a program's own load says of a record it has read and leaves out or
// marks (wrong marks, counts above their limit): a note on its line, not a
// fault of the file; empty when nothing. It reads the record only.
using RecordNote = std::function<std::string(const void* rec)>;
template <class Rec>
RecordNote recordNote(std::string (*f)(const Rec&)) {
  static_assert(sizeof(Rec) <= kCheckRecordBytes, "a record the check can read");
  return [f](const void* rec) { return f(*static_cast<const Rec*>(rec)); };
}

// The check of the files named by argv[from..argc); argv[from - 1] is
// "--check". Gives the exit status: 0 every file sound, 1 a file has a
// fault, 2 a wrong argument or a file that cannot be read.
int runCheck(const ShellConfig& cfg, const std::string& program, int argc, char** argv, int from);

}  // namespace kit
