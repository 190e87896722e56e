// The shell's parameters of staffreg: colours, title screen, name entry,
// load, menu and write-back.
#include "cp.h"
#include <iostream>

#include "shell.h"
#include "staffreg.h"

using namespace staffreg;

int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 4;
  c.foreground = 15;
  c.title = {"\t\tСистема обработки данных о сотрудниках\n\t\t    ряда отделов предприятия"_cp,
             "\n\n\n\tУчет сотрудников отделов, 2026"_cp, "\n\n\n\n\n\t\t\tВариант 10.\n\n\n"_cp,
             "\t\tВведите имя файла данных: "_cp};
  c.entry = kit::NameEntry::Word;
  c.nameLimit = 12;
  c.store = &store;
  c.loadFailure = "Не удается открыть файл данных!!"_cp;
  c.clearBeforeFailure = true;
  c.afterLoad = [] {
    store.registry().resetCounters();
    kit::textbackground(4);
    kit::textcolor(15);
  };
  c.drawMenu = [] {
    std::cout << "\n\n\tВыберите действие:\n\n"_cp
              << "\t Удаление...........................................1\n"_cp
              << "\t Определение кол-ва удал. записей и упорядочение....2\n"_cp
              << "\t Поиск..............................................3\n"_cp
              << "\t Модификация........................................4\n"_cp
              << "\t Enter - просмотр данных\n"_cp
              << "\t Esc - выход "_cp;
  };
  c.items = {
      {kit::kEnter, Prosmotr, false, true}, {'1', Udalenie, true, true}, {'2', DelRecords, true, true},
      {'3', Poisk, true, true},             {'4', Modif, true, true},
  };
  return kit::runShell(c, argc, argv);
}
