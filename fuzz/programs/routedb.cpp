// The fuzz targets' view of routedb.
#include "cp.h"
#include "flight.h"
#include "fuzz.h"
#include "routedb.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "routedb";
    p.dataFile = "reisy.dat";
    p.typesName = true;
    p.read = readerOf(flight::layout);
    p.write = writerOf(flight::layout);
    // Here runKeys is the bare file name: keys has just one key before it, the 4 that is dropped
    // when ModifFromFile is called directly.
    p.fileOps = {
        {"modif", "4f.txt\n", "f.txt", "модификации"_cp, routedb::ModifFromFile, "f.txt\n"},
    };
    p.store = &flight::store;
    return p;
  }();
  return p;
}
