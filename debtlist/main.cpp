// The shell's parameters of debtlist: colours, title screen, name entry, load
// and menu. There is no write-back: the data file stays as it was.
#include "cp.h"
#include <iostream>

#include "debtlist.h"

using namespace debtlist;

namespace {
const char* const kCredit = "\t\t\t  Учет задолженностей, 2026\n"_cp;
}  // namespace

int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 0;
  c.foreground = 9;
  c.title = {"\n\t\tСистема обработки данных об успеваемости студентов\n\t\t             некоторых групп потока\n"_cp,
             kCredit, "\n\n\t\t\t\tВариант 2.\n\n\n"_cp, "\n\n\t\t\tВведите имя файла данных: "_cp,
             "\n\t\t  ( просто Enter - выход из программы )\n"_cp};
  c.promptAt = 3;
  c.entry = kit::NameEntry::Line;
  c.store = &store;
  c.loadFailure = "Не удается открыть файл данных!!"_cp;
  c.clearBeforeFailure = true;
  c.afterLoad = [] {
    kit::textbackground(0);
    kit::textcolor(10);
  };
  c.drawMenu = [] {
    std::cout << kCredit << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "1) Просмотр данных\n"_cp
              << "2) Дополнение\n"_cp
              << "3) Упорядочение студнтов с двумя и более долгами\n"_cp
              << "4) Упорядочение групп по кол-ву здолжников\n"_cp
              << "5) Сведения о задолжниках\n"_cp;
  };
  c.items = {
      {'1', Prosmotr, true, true},       {'2', Dop, true, false},           {'3', StudentList, true, true},
      {'4', GroupList, true, true},      {'5', KolvoDoljnikov, true, true},
  };
  c.writesBack = false;  // additions last for the run
  return kit::runShell(c, argc, argv);
}
