// The shell's parameters of routedb: colours, title screen, name entry, load,
// menu and write-back.
#include "cp.h"
#include <iostream>

#include "routedb.h"
#include "shell.h"

using namespace routedb;

int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 0;
  c.foreground = 10;
  c.title = {"\n\t\tСистема обработки данных о рейсах ряда аэропортов.\n"_cp,
             "\n\t\t\t  Учет рейсов, времени вылета и цен билетов, 2026\n"_cp, "\n\n\t\t\t\tВариант 14.\n\n\n"_cp,
             "\n\n\t\tВведите имя файла данных: "_cp};
  c.entry = kit::NameEntry::Word;
  c.store = &flight::store;
  c.loadFailure = "\nНе удается открыть файл данных!\n"_cp;
  c.afterLoad = [] {
    kit::textbackground(0);
    kit::textcolor(10);
  };
  c.drawMenu = [] {
    std::cout << "\n\t\t  Рейсы аэропортов: поиск, модификация, крайние значения"_cp
              << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "1. Просмотр данных\n"_cp
              << "2. Поиск\n"_cp
              << "3. Модификация с клавиатуры\n"_cp
              << "4. Модификация по данным из файла\n"_cp
              << "5. Определение самых блиблизких и самых дальних рейсов\n"_cp
              << "6. Определение самых дорогих и самых дешевых рейсов\n"_cp;
  };
  c.items = {
      {'1', Prosmotr}, {'2', Poisk}, {'3', ModifFromKeyboard}, {'4', ModifFromFile}, {'5', NearFarRaces}, {'6', MoneyRaces},
  };
  return kit::runShell(c, argc, argv);
}
