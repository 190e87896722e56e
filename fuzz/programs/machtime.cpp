// The fuzz targets' view of machtime.
#include "cp.h"
#include "machtime.h"
#include "fuzz.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "machtime";
    p.dataFile = "evm.dat";
    p.typesName = true;
    p.read = readerOf(machtime::layout);
    p.write = writerOf(machtime::layout);
    // The name typed in keys and runKeys must stay equal to fileName, or the fuzzed bytes would go
    // to a file the operation is not asked to open.
    p.fileOps = {
        {"udal", "31f.txt\n", "f.txt", "удаления"_cp, machtime::Udalenie, "1f.txt\n"},
        {"dopoln", "22f.txt\n", "f.txt", "дополнения"_cp, nullptr, ""},
    };
    p.store = &machtime::store;
    return p;
  }();
  return p;
}
