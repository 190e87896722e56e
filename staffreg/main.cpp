// The shell's parameters of staffreg: colours, title screen, name entry,
// load, menu and write-back.
#include "cp.h"
#include <iostream>

#include "shell.h"
#include "staffreg.h"

using namespace staffreg;

// Fills one kit::ShellConfig with everything peculiar to staffreg and hands it to kit::runShell,
// whose result is the exit status. The shell gets the address of the global store, so the load,
// the menu operations and the write-back all work on the same departments. Each menu item pairs a
// key with one operation from staffreg.h; the help text is built beside them from the layouts the
// files are read with.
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
  // The counters serve here as numbers of records deleted in this run, so they start from 0 once
  // the departments are registered. The colour numbers repeat c.background and c.foreground; a
  // change of colours has to be made in both places.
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
  // The keys have to agree with the digits drawMenu prints, as nothing else ties the two together.
  c.items = {
      {.key = kit::kEnter, .run = Prosmotr},
      {.key = '1', .run = Udalenie, .clearBefore = true},
      {.key = '2', .run = DelRecords, .clearBefore = true},
      {.key = '3', .run = Poisk, .clearBefore = true},
      {.key = '4', .run = Modif, .clearBefore = true},
  };
  c.help.summary = "учет сотрудников отделов: удаление и его подсчет"_cp;
  c.help.about =
      "Программа хранит сотрудников отделов предприятия: ФИО, отдел, должность, год рождения, оклад и табельный "
      "номер. Она показывает отдел таблицей по именам, удаляет сотрудников по файлу и с клавиатуры и считает "
      "удаленных по отделам, ищет сотрудников отдела по должности, окладу и году рождения и изменяет оклады по "
      "файлу и с клавиатуры. Каждая таблица и каждый отчет идут и в файл rezult.rez."_cp;
  // The help keeps pointers to layouts, here and in the entries below; they point to objects that
  // outlive this function's run of the shell.
  c.help.data.layout = &store.layout();
  c.help.data.use =
      "Пример - examples/staffreg/staff.dat. Строка, где должность - два слова или длиннее 15 символов, или имя "
      "заходит за 17-й столбец, останавливает загрузку на своем номере."_cp;
  c.help.groupedBy = "по номеру отдела"_cp;
  c.help.entries = {
      {.title = "Файл удалений"_cp,
       .use = "Пункт 1, затем 1 (имя файла - не более 9 символов): по каждой строке удаляются все сотрудники отдела с "
       "этим именем; несуществующий отдел сообщается, и файл читается дальше. Что сделано - только на экране. "
       "Пример - examples/staffreg/udal.txt."_cp,
       .layout = &deletionLayout},
      {.title = "Файл модификации"_cp,
       .use = "Пункт 4, затем 1 (имя файла - не более 12 символов): строка, которая никому не подходит, сообщается. Что "
       "сделано - только на экране. Пример - examples/staffreg/modif.txt."_cp,
       .layout = &changeLayout,
       .notes = "В обоих файлах строка, которую не удается прочитать (буква вместо числа, нет оклада, число больше "
       "32767), останавливает файл с номером строки; сделанное до нее остается."_cp},
  };
  // The doubled backslashes leave \n and \033 in the shown text for the shell's printf to turn
  // into Enter and Esc.
  c.help.example = "printf 'staff.dat\\n\\n3\\n \\033' | staffreg";
  c.help.exampleAbout =
      "Отдел 3 таблицей (Enter, номер 3, Enter), пробел - обратно в меню, Esc - выход; в каталоге с копией "
      "образцов:"_cp;
  c.help.seeAlso = {"staffdir(1) - учет сотрудников отделов: добавление; читает и пишет тот же файл данных."_cp};
  return kit::runShell(c, argc, argv);
}
