// The names of the files a program keeps for itself, and the safe ways of
// making them: none is ever opened through a link.
#pragma once
#include <sys/types.h>

#include <string>

namespace kit {

inline constexpr const char* kResultFile = "rezult.rez";  // a copy of every table and report
inline constexpr const char* kScratchFile = "tmp.typ";    // the scratch file of a rewrite
inline constexpr const char* kGroupSuffix = ".typ";       // every group file's name ends so
// The new contents of a file being replaced are written under its name with
// this appended, then renamed over it; a run cut short leaves it, and the
// next run that replaces the same file removes it first.
inline constexpr const char* kNewSuffix = ".new~";
// The records of a run whose data file could not be replaced: the data
// file's name with this appended, in the data file's layout.
inline constexpr const char* kSaveSuffix = ".save";

// True for a name the programs keep for their own files: the result file, the
// scratch file, and every group file.
bool isWorkingFileName(const std::string& fsName);
// The same, and the new contents of a file being replaced (kNewSuffix).
bool isKeptName(const std::string& fsName);

// The working file that the data file `fsPath` is, by its name, by a link or
// by being the same file as one of them in the current directory (or the
// new contents of itself); empty when it is none.
std::string workingFileClash(const std::string& fsPath);

// The folder of a path ("." for a bare name) and its last part.
std::string folderOf(const std::string& fsPath);
std::string baseOf(const std::string& fsPath);
// The file a path names once a symbolic link is followed (the path itself
// when it is no link, or a link to nothing).
std::string linkTarget(const std::string& fsPath);

// The result file, made for this run: a link or a file with more than one
// name stands for something else and is removed, never followed or emptied;
// a plain file of one name is emptied. With `append` it is the file this run
// made (`dev`, `ino`), opened again for appending. A descriptor, or -1 with
// errno in `err`.
int openResultFile(const std::string& name, bool append, dev_t& dev, ino_t& ino, int& err);

}  // namespace kit
