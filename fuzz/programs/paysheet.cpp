// The fuzz targets' view of paysheet.
#include "cp.h"
#include "paysheet.h"
#include "fuzz.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "paysheet";
    p.dataFile = "paysheet.dat";
    // No name line goes in front of the keys, so the first byte of a script is the first key the
    // program reads.
    p.typesName = false;
    p.writesBack = false;
    p.read = readerOf(pay::layout);
    p.write = writerOf(pay::layout);
    p.fileOps = {
        {"modif", "21f.txt\n", "f.txt", "модификации"_cp, pay::Modif, "1f.txt\n"},
    };
    p.store = &pay::store;
    return p;
  }();
  return p;
}
