// The fuzz targets' view of depotdb.
#include "cp.h"
#include "depot.h"
#include "fuzz.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "depotdb";
    p.dataFile = "sklad.dat";
    p.typesName = true;
    p.read = readerOf(depot::layout);
    p.write = writerOf(depot::layout);
    // Only udal can run in the entry target: start() there requires a run function, and dopoln has
    // none, so it needs the whole program.
    p.fileOps = {
        {"udal", "31f.txt\n", "f.txt", "удаления"_cp, depot::Udalenie, "1f.txt\n"},
        {"dopoln", "22f.txt\n", "f.txt", "дополнения"_cp, nullptr, ""},
    };
    p.store = &depot::store;
    return p;
  }();
  return p;
}
