// The fuzz targets' view of flightdb.
#include "cp.h"
#include "flight.h"
#include "flightdb.h"
#include "fuzz.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "flightdb";
    p.dataFile = "reisy.dat";
    p.typesName = true;
    p.read = readerOf(flight::layout);
    p.write = writerOf(flight::layout);
    // The first key differs, 3 for udal and 4 for dopoln; udal's runKeys leave it out because
    // flightdb::Udalenie is called directly, past that choice.
    p.fileOps = {
        {"udal", "31f.txt\n", "f.txt", "удаления"_cp, flightdb::Udalenie, "1f.txt\n"},
        {"dopoln", "42f.txt\n", "f.txt", "дополнения"_cp, nullptr, ""},
    };
    p.store = &flight::store;
    return p;
  }();
  return p;
}
