// Failures of file operations, said on the screen in words a user can act on.
#pragma once
#include <string>

namespace kit {

// The reason of a failed file operation (an errno value), in words.
std::string errorText(int err);
// Writes `text` on the screen with a request for a key, and waits for one
// (when the run is ending there is no key to wait for: it returns at once).
void sayFailure(const std::string& text);

}  // namespace kit
