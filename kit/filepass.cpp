#include "filepass.h"

namespace kit {

namespace {
// Enough lines to make a pass worth it, few enough to hold: a line is a few
// dozen bytes.
std::size_t g_linesPerPass = 4096;
}  // namespace

std::size_t linesPerPass() { return g_linesPerPass; }
void setLinesPerPass(std::size_t n) { g_linesPerPass = n > 0 ? n : 1; }

}  // namespace kit
