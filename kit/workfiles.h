// The names of the files a program keeps for itself in the current directory.
#pragma once
#include <string>

namespace kit {

inline constexpr const char* kResultFile = "rezult.rez";  // a copy of every table and report
inline constexpr const char* kScratchFile = "tmp.typ";    // the scratch file of a rewrite
inline constexpr const char* kGroupSuffix = ".typ";       // every group file's name ends so

// True for a name the programs keep for their own files: the result file, the
// scratch file, and every group file.
bool isWorkingFileName(const std::string& fsName);

}  // namespace kit
