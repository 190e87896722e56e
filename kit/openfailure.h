// What is said on the terminal, once the screen is gone, about a data file
// that could not be opened: the program, the name as it was typed, the
// reason, and the files beside it that read as this program's data file
// (a mistyped name is then easy to put right).
#pragma once
#include <string>
#include <vector>

#include "layout.h"

namespace kit {

// Why `fsPath` cannot be opened for reading: its errno, or 0 with
// `notRegular` set for something that opens but is no regular file (a
// folder gives EISDIR). 0 without `notRegular` when it opens now.
int whyNotOpened(const std::string& fsPath, bool& notRegular);

// Names of the regular files in `folder` whose first lines read as records
// of `layout`, sorted, at most `most`. Only a bounded number of the folder's
// entries is looked at, and a bounded part of each file is read; a file is
// opened without following a link and without blocking. The program's own
// working files and `skip` (a name in the folder) are passed over.
std::vector<std::string> lookAlikeDataFiles(const std::string& folder, const LayoutBase& layout,
                                            const std::string& skip = "", std::size_t most = 5);

// The line, in code page 866 with its line end: "PROGRAM: файл данных NAME
// не открыт: REASON." and, where the folder of `fsPath` holds files that
// read as a data file of `layout`, up to five of their names. `err` and
// `notRegular` as whyNotOpened() gives them.
std::string openFailureLine(const std::string& program, const std::string& typed, const std::string& fsPath, int err,
                            bool notRegular, const LayoutBase* layout);

}  // namespace kit
