// The shell's parameters of machtime: colours, title screen, name entry, load,
// menu and write-back.
#include "cp.h"
#include <iostream>

#include "machtime.h"

using namespace machtime;

int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 1;
  c.foreground = 14;
  c.title = {"\n\t\tСистема обработки данных о загрузке ЭВМ ВЦ.\n"_cp,
             "\n\t\t\t  Учет работы программистов на ЭВМ, 2026\n"_cp,
             "\n\n\t\t\t\tВариант 18.\n\n\n"_cp,
             "\n\n  Введите имя файла данных, или просто нажмите Enter для выхода: "_cp};
  c.entry = kit::NameEntry::Line;
  c.store = &store;
  c.loadFailure = "\nНе удается открыть файл данных!\n"_cp;
  c.drawMenu = [] {
    std::cout << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "1. Просмотр данных\n"_cp
              << "2. Дополнение\n"_cp
              << "3. Удаление\n"_cp
              << "4. Сведения о кол-вах выходов программистов на ЭВМ\n"_cp
              << "5. Определение ЭВМ с мин. и макс. временем загрузки\n"_cp;
  };
  c.items = {
      {'1', Prosmotr},
      {'2', Dop, false, false},
      {'3', Udalenie, false, false},
      {'4', Vihods, false, false},
      {'5', VremyaZagr},
  };
  return kit::runShell(c, argc, argv);
}
