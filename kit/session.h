// What the operations of a running program use of its shell: the data file
// (its name as typed, and its contents as the shell opened it), the result
// file's name, the file names typed at a prompt, and the writers of a text to
// the screen and the result file both.
#pragma once
#include <string>
#include <vector>

#include "textout.h"

namespace kit {

struct FileSource;

extern std::string FIDS;          // the data file name as typed (code page 866)
extern const char* const FRP;     // "rezult.rez"

// The data file as the shell opened it (read from its start through the
// descriptor the shell holds), for a loader that takes no arguments; valid
// from the start-up's load on.
FileSource dataSource();

// A typed (code-page-866) file name as the file system's name.
std::string fsName(const std::string& typed);

// Why a typed file name cannot be the file of `kind` ("данных",
// "дополнения", "удаления", "модификации"): it is one of the program's
// working files, by its name, through a link or as another name of the same
// file. Empty when it is none.
std::string workingFileRefusal(const std::string& typed, const std::string& kind);

// Writes every header row but the last (the bottom border) with a line end,
// to the result file and then to the screen.
void shap(const std::vector<const char*>& rows);

// The same text to the screen and then to the result file, and the reverse.
void toScreenThenResult(const std::string& s);
void toResultThenScreen(const std::string& s);

}  // namespace kit
