// The fuzz targets' view of examlog.
#include "cp.h"
#include "examlog.h"
#include "fuzz.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "examlog";
    p.dataFile = "exam.dat";
    p.typesName = true;
    // readerOf keeps a reference to the layout, not a copy, so the call must return an object that
    // outlives this static Program.
    p.read = readerOf(student::layout<examlog::Tstr>());
    p.write = writerOf(student::layout<examlog::Tstr>());
    p.fileOps = {};
    p.store = &examlog::store;
    return p;
  }();
  return p;
}
