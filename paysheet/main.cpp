// The shell's parameters of paysheet: colours, the fixed data file, load,
// menu; no write-back.
#include "cp.h"
#include <iostream>

#include "paysheet.h"

using namespace pay;

int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 1;
  c.foreground = 13;
  c.entry = kit::NameEntry::Fixed;
  c.fixedName = kDataFile;
  c.store = &store;
  c.loadFailure = "\nНе удается открыть файл данных!\n"_cp;
  c.drawMenu = [] {
    std::cout << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "1. Просмотр данных\n"_cp
              << "2. Модификация\n"_cp
              << "3. Определение среднего значения зарплаты\n"_cp;
  };
  c.items = {{'1', Prosmotr}, {'2', Modif, false, false}, {'3', SredZP, false, false}};
  c.writesBack = false;
  return kit::runShell(c, argc, argv);
}
