// Linked into the test builds of a program (<program>_linebyline): its
// deletion and modification files are applied line by line, each line
// trying every record of its group, and its data and addition files are
// read one record after another, without helpers: the procedures the tests
// check the passes and the reading ahead against.
#include "filepass.h"
#include "readahead.h"

namespace {

struct LineByLine {
  LineByLine() {
    kit::setLinesPerPass(1);
    kit::setReadPieces(0, 0);
  }
} g_lineByLine;

}  // namespace
