// Linked into the test builds of a program (<program>_linebyline): its
// deletion and modification files are applied line by line, each line
// trying every record of its group, as the tests check the passes against.
#include "filepass.h"

namespace {

struct LineByLine {
  LineByLine() { kit::setLinesPerPass(1); }
} g_lineByLine;

}  // namespace
