// The fuzz targets' view of debtlist.
#include "cp.h"
#include "debtlist.h"
#include "fuzz.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "debtlist";
    p.dataFile = "debt.dat";
    p.typesName = true;
    // With this off, the data target checks only the fault's line, for want of a writer, and
    // runProgram demands the data file unchanged byte for byte.
    p.writesBack = false;
    p.read = readerOf(student::layout<debtlist::Tstr>());
    p.write = writerOf(student::layout<debtlist::Tstr>());
    p.fileOps = {
        {"dopoln", "22f.txt\n", "f.txt", "дополнения"_cp, nullptr, ""},
    };
    p.store = &debtlist::store;
    return p;
  }();
  return p;
}
