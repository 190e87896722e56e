// The shell's parameters of staffdir: colours, title screen, name entry,
// load, menu and write-back.
#include "cp.h"
#include <iostream>

#include "shell.h"
#include "staffdir.h"

using namespace staffdir;

namespace {
// One text for the title screen and the head of the menu. At namespace scope it can be used by the
// drawMenu lambda, which captures nothing.
const char* const kCredit = "Учет сотрудников отделов, 2026"_cp;
}  // namespace

// Describes the program to kit::runShell in one ShellConfig and returns what the shell returns.
// Loading, drawing the menu and the menu items are stored as callbacks, so nothing here touches
// the staff records until the shell runs them; they share the one store whose address is set
// below.
int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 4;
  c.foreground = 15;
  // The std::string is needed because two char pointers cannot be joined with +.
  c.title = {std::string("\n\t\t") + kCredit, "\n\n\t\t\t\tВариант 11.\n\n\n"_cp,
             "\n\t\tСистема обработки данных о сотрудниках\n\t\t         ряда отделов предприятия.\n"_cp,
             "\n\n\t\tВведите имя файла данных: "_cp};
  c.entry = kit::NameEntry::Word;
  // Just enough for the sample's name: staff.dat has nine characters.
  c.nameLimit = 9;
  c.store = &store;
  // Despite its name this is the load step, and it fills the counters that afterLoad clears.
  c.load = WriteBinary;
  c.loadFailure = "Не удается открыть файл!"_cp;
  // Without the reset, records from the data file would count as new ones along with those added
  // during the session.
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
  // Esc has no entry because the shell handles it. Dop alone switches the pause off, so the menu
  // returns after it without waiting for a key.
  c.items = {
      {.key = kit::kEnter, .run = Prosmotr},
      {.key = '1', .run = Dop, .clearBefore = true, .pause = false},
      {.key = '2', .run = NewRecords, .clearBefore = true},
      {.key = '3', .run = Poisk, .clearBefore = true},
  };
  c.help.summary = "учет сотрудников отделов: добавление и его подсчет"_cp;
  c.help.about =
      "Программа хранит сотрудников отделов предприятия: ФИО, отдел, должность, год рождения, оклад и табельный "
      "номер. Она показывает отдел таблицей по табельным номерам, добавляет сотрудников с клавиатуры и из файла и "
      "считает добавленных по отделам, ищет сотрудников отдела по окладу и году рождения. Каждая таблица и каждый "
      "отчет идут и в файл rezult.rez."_cp;
  c.help.data.layout = &store.layout();
  c.help.data.use = "Пример - examples/staffdir/staff.dat (тот же, что у staffreg)."_cp;
  c.help.groupedBy = "по номеру отдела"_cp;
  // Unlike the data file, this entry sets no layout, so its text alone describes the file.
  c.help.entries = {
      {.title = "Файл дополнений"_cp,
       .use = "Пункт 1, затем 2 (имя файла - не более 12 символов): каждый сотрудник файла добавляется в свой отдел "
       "(новый номер - новый отдел) и показывается строкой таблицы, затем число добавленных. Строка, которую не "
       "удается прочитать, останавливает файл с номером строки. Пример - examples/staffdir/dopoln.txt."_cp},
  };
  // The second \n is the Enter key that opens the viewer; 3 with its own Enter then picks the
  // department.
  c.help.example = "printf 'staff.dat\\n\\n3\\n \\033' | staffdir";
  c.help.exampleAbout =
      "Отдел 3 таблицей (Enter, номер 3, Enter), пробел - обратно в меню, Esc - выход; в каталоге с копией "
      "образцов:"_cp;
  c.help.seeAlso = {"staffreg(1) - учет сотрудников отделов: удаление; читает и пишет тот же файл данных."_cp};
  return kit::runShell(c, argc, argv);
}
