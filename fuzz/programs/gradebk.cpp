// The fuzz targets' view of gradebk.
#include "cp.h"
#include "gradebk.h"
#include "fuzz.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "gradebk";
    p.dataFile = "stud.dat";
    p.typesName = true;
    p.read = readerOf(student::layout<gradebk::Tstr>());
    p.write = writerOf(student::layout<gradebk::Tstr>());
    // An empty list makes the lookup by FUZZ_FILE_OP fail in the entry and file targets, so
    // neither can be used with this program.
    p.fileOps = {};
    p.store = &gradebk::store;
    return p;
  }();
  return p;
}
