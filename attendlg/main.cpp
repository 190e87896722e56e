// The shell's parameters of attendlg: colours, title screen, name entry, load,
// menu and write-back.
#include "cp.h"
#include <iostream>

#include "attend.h"

using namespace attend;

int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 1;
  c.foreground = 10;
  c.title = {"\n\n\t\t\t\tВариант 5.\n\n\n"_cp,
             "\n\t\tСистема обработки данных о посещаемости студентов\n\t\t             некоторых групп потока\n"_cp,
             "\n\t\t\t  Учет пропусков занятий, 2026\n"_cp,
             "\n\n\t\tВведите имя файла с данными: "_cp};
  c.entry = kit::NameEntry::Word;
  c.store = &store;
  c.loadFailure = "Не удается открыть файл данных!!"_cp;
  c.clearBeforeFailure = true;
  c.drawMenu = [] {
    std::cout << " 1. Просмотр данных\n"_cp
              << " 2. Поиск\n"_cp
              << " 3. Упорядочение\n"_cp
              << " 4. Модификация\n"_cp
              << " Esc - выход\n"_cp;
  };
  c.items = {{'1', ViewData}, {'2', Poisk}, {'3', Sort}, {'4', Modif}};
  return kit::runShell(c, argc, argv);
}
