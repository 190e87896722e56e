// The shell's parameters of staffdir: colours, title screen, name entry,
// load, menu and write-back.
#include "cp.h"
#include <iostream>

#include "shell.h"
#include "staffdir.h"

using namespace staffdir;

namespace {
const char* const kCredit = "Учет сотрудников отделов, 2026"_cp;
}  // namespace

int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 4;
  c.foreground = 15;
  c.title = {std::string("\n\t\t") + kCredit, "\n\n\t\t\t\tВариант 11.\n\n\n"_cp,
             "\n\t\tСистема обработки данных о сотрудниках\n\t\t         ряда отделов предприятия.\n"_cp,
             "\n\n\t\tВведите имя файла данных: "_cp};
  c.entry = kit::NameEntry::Word;
  c.nameLimit = 9;
  c.store = &store;
  c.loadFailure = "Не удается открыть файл!"_cp;
  c.afterLoad = [] {
    store.registry().resetCounters();  // the load counted every record it stored
    kit::textbackground(4);
    kit::textcolor(15);
  };
  c.drawMenu = [] {
    std::cout << "\t\t\t\t\t" << kCredit << "\n\n\tВыберите действие:\n\n"_cp
              << "\t Дополнение.........................................1\n"_cp
              << "\t Определение кол-ва новых записей и упорядочение....2\n"_cp
              << "\t Поиск..............................................3\n"_cp
              << "\t Enter - просмотр данных\n"_cp
              << "\t Esc - выход "_cp;
  };
  c.items = {
      {kit::kEnter, Prosmotr, false, true},
      {'1', Dop, true, false},
      {'2', NewRecords, true, true},
      {'3', Poisk, true, true},
  };
  return kit::runShell(c, argc, argv);
}
