// Failures of file operations, said on the screen in words a user can act on.
#pragma once
#include <string>

namespace kit {

// The reason of a failed file operation (an errno value), in words.
std::string errorText(int err);
// A failure of a file call that the run has said and gone on after (a file
// the user named for an operation could not be read): the run ends with
// status 1 all the same. The data is not touched by it.
void markRunFailed();
bool runFailed();
// The same, with what failed (code page 866): said at the end of the run.
void noteFailure(const std::string& text);
// A file the user named for an operation could not be opened or read for a
// reason beyond the user's mistakes: noted with its name.
void noteFileFailure(const std::string& fsName, int err);
// What noteFailure() gathered, one sentence a line; emptied.
std::string takeNotedFailures();
// True for the reasons a name typed for a file to read gives in the normal
// course (it is not there, it is no file, it may not be read): the user is
// told, and it is no failure of the run.
bool isUsersMistake(int err);

// Writes `text` on the screen with a request for a key, and waits for one
// (when the run is ending there is no key to wait for: it returns at once).
void sayFailure(const std::string& text);

}  // namespace kit
