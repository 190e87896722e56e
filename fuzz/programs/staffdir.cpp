// The fuzz targets' view of staffdir.
#include "cp.h"
#include "employee.h"
#include "fuzz.h"
#include "staffdir.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "staffdir";
    p.dataFile = "staff.dat";
    p.typesName = true;
    p.read = readerOf(employee::layout());
    p.write = writerOf(employee::layout());
    // The null run keeps this operation out of the entry target, whose start() requires one; the
    // file target types 12 and the name instead.
    p.fileOps = {
        {"dopoln", "12f.txt\n", "f.txt", "дополнения"_cp, nullptr, ""},
    };
    p.store = &staffdir::store;
    return p;
  }();
  return p;
}
