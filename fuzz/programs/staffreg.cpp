// The fuzz targets' view of staffreg.
#include "cp.h"
#include "employee.h"
#include "fuzz.h"
#include "staffreg.h"

const fuzz::Program& fuzz::program() {
  static const Program p = [] {
    Program p;
    p.name = "staffreg";
    p.dataFile = "staff.dat";
    p.typesName = true;
    p.read = readerOf(employee::layout());
    p.write = writerOf(employee::layout());
    // Both operations have a run function, so each can be fuzzed in process or through the whole
    // program; only the first key, 1 or 4, tells their keys apart.
    p.fileOps = {
        {"udal", "11f.txt\n", "f.txt", "удаления"_cp, staffreg::Udalenie, "1f.txt\n"},
        {"modif", "41f.txt\n", "f.txt", "модификации"_cp, staffreg::Modif, "1f.txt\n"},
    };
    p.store = &staffreg::store;
    return p;
  }();
  return p;
}
