// The fuzz targets' view of attendlg.
#include "cp.h"
#include "attend.h"
#include "fuzz.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "attendlg";
    p.dataFile = "prop.dat";
    p.typesName = true;
    p.read = readerOf(attend::layout);
    p.write = writerOf(attend::layout);
    // Typed into the whole program, the keys need a leading 4 before 1f.txt; attend::Modif is
    // called directly, so runKeys starts after it.
    p.fileOps = {
        {"modif", "41f.txt\n", "f.txt", "модификации"_cp, attend::Modif, "1f.txt\n"},
    };
    p.store = &attend::store;
    return p;
  }();
  return p;
}
