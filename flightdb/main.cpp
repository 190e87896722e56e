// The shell's parameters of flightdb: colours, title screen, name entry,
// load, menu and write-back.
#include "cp.h"
#include <iostream>

#include "flightdb.h"
#include "shell.h"

using namespace flightdb;

int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 2;
  c.foreground = 0;
  c.title = {"\n\n\t\t\t\tВариант 15.\n\n\n"_cp, "\n\t\tСистема обработки данных о рейсах ряда аэропортов.\n"_cp,
             "\n\t\t\t  Учет рейсов и протяженности линий, 2026\n"_cp, "\n\n\t\tВведите имя файла данных: "_cp};
  c.entry = kit::NameEntry::Word;
  c.store = &flight::store;
  c.loadFailure = "\nНе удается открыть файл данных!\n"_cp;
  c.drawMenu = [] {
    std::cout << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "1. Просмотр данных\n"_cp
              << "2. Определение суммарной протяженности линий\n"_cp
              << "3. Удаление\n"_cp
              << "4. Дополнение\n"_cp
              << "5. Упорядочение рейсов\n"_cp;
  };
  c.items = {
      {'1', Prosmotr}, {'2', SumLength}, {'3', Udalenie}, {'4', Dop, false, false}, {'5', Sort},
  };
  return kit::runShell(c, argc, argv);
}
