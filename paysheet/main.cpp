// The shell's parameters of paysheet: colours, the fixed data file, load,
// menu; no write-back.
#include "cp.h"
#include <iostream>

#include "paysheet.h"
#include "shell.h"

using namespace pay;

int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 1;
  c.foreground = 13;
  // The user is not asked for a name: the data file is looked for in the current directory, and
  // the first screen is the menu itself.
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
  // Prosmotr has no wait of its own, so its table stays up by the shell's pause. Modif and SredZP
  // call getch after their closing messages and switch that pause off; with both, the user would
  // have to press a key twice.
  c.items = {
      {.key = '1', .run = Prosmotr},
      {.key = '2', .run = Modif, .pause = false},
      {.key = '3', .run = SredZP, .pause = false},
  };
  c.writesBack = false;
  c.help.summary = "зарплата сотрудников по отделам за первый квартал"_cp;
  c.help.about =
      "Программа хранит зарплату сотрудников фирмы за январь, февраль и март по отделам: ФИО, должность, три "
      "месячные зарплаты и табельный номер. Она показывает отдел таблицей, упорядоченной по сумме за квартал, "
      "изменяет зарплаты по файлу модификации и с клавиатуры и считает среднюю зарплату за месяц по должности в "
      "отделе, по должности во всей фирме и по отделу. Файл данных она не изменяет. Каждая таблица и каждый "
      "отчет идут и в файл rezult.rez."_cp;
  c.help.data.layout = &layout;
  c.help.data.use =
      "Файл всегда paysheet.dat в текущем каталоге; пример - examples/paysheet/paysheet.dat. Отделы "
      "набираются в программе без знака, поэтому их номера - от 0. Строка не по формату (буква вместо числа, "
      "строка короче, пятое число, число больше 32767) останавливает загрузку на своем номере."_cp;
  c.help.entries = {
      {.title = "Файл модификации"_cp,
       .use = "Пункт 2, затем 1: каждый сотрудник отдела с этим именем получает три новые зарплаты, до конца работы; "
       "старая и новая строки показываются. Несуществующий отдел (\" - такого отдела нет!\") и имя, которого в "
       "нем нет (\" - запись не найдена!\"), сообщаются, и файл читается дальше. Пример - "
       "examples/paysheet/modif.txt."_cp,
       .layout = &changeLayout,
       .notes = "Строка, которую не удается прочитать, останавливает файл с номером строки; сделанное до нее остается."_cp},
  };
  // The backslashes are doubled so that printf in the user's shell, not the compiler, turns them
  // into Enter and Esc.
  c.help.example = "printf '11\\n \\033' | paysheet";
  c.help.exampleAbout =
      "Отдел 1 таблицей (пункт 1, номер 1, Enter), пробел - обратно в меню, Esc - выход; в каталоге с копией "
      "образцов:"_cp;
  // The shell's result is the exit status. It is 1 when the data file is missing, and also when a
  // bad line cuts the load short, though the menu then still works on the records read before that
  // line.
  return kit::runShell(c, argc, argv);
}
