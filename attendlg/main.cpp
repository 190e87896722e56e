// The shell's parameters of attendlg: colours, title screen, name entry, load,
// menu and write-back.
#include "cp.h"
#include <iostream>

#include "attend.h"
#include "shell.h"

using namespace attend;

// Nothing runs while the configuration is being filled: the functions and lambdas are only stored,
// and runShell() drives the load, the menu and the write-back with them. Its result is the exit
// status.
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
  // Draws the text only. The keys are bound separately in `items`, so a new menu entry needs a
  // change in both places; Esc is shown here but has no item.
  c.drawMenu = [] {
    std::cout << " 1. Просмотр данных\n"_cp
              << " 2. Поиск\n"_cp
              << " 3. Упорядочение\n"_cp
              << " 4. Модификация\n"_cp
              << " Esc - выход\n"_cp;
  };
  c.items = {
      {.key = '1', .run = ViewData},
      {.key = '2', .run = Poisk},
      {.key = '3', .run = Sort},
      {.key = '4', .run = Modif},
  };
  c.help.summary = "учет пропусков занятий студентами"_cp;
  c.help.about =
      "Программа хранит часы пропусков лекций, практических и лабораторных занятий студентами нескольких групп "
      "потока. Она показывает группу таблицей, находит студентов без пропусков и с пропусками, упорядочивает "
      "студентов группы по сумме пропусков и изменяет пропуски по файлу и с клавиатуры. Каждая таблица и каждый "
      "отчет идут и в файл rezult.rez."_cp;
  c.help.data.layout = &layout;
  // Uses the same kMaxHours limit as checkCounts(), so a record gets a note exactly when the load
  // would leave it out. The help texts below spell the limit out as 16 and have to be changed by
  // hand along with the constant.
  c.readNote = kit::recordNote(countsNote);
  c.help.data.use =
      "Пример - examples/attendlg/prop.dat. Запись с числом больше 16 не загружается: программа показывает ее и "
      "ждет клавишу, а при выходе пишет ее строку обратно без изменений, после всех групп."_cp;
  c.help.groupedBy = "по группе"_cp;
  c.help.entries = {
      {.title = "Файл модификации"_cp,
       .use = "Пункт 4, затем 1: каждый студент группы с этим именем получает три новых числа. Строка с числом больше 16 "
       "и строка несуществующей группы пропускаются с сообщением; имя, которого в группе нет, сообщается. Пример "
       "- examples/attendlg/modif.txt."_cp,
       .layout = &changeLayout,
       .notes = "Строка не по формату (буква вместо числа, нет числа, текст после третьего, пустая строка) останавливает "
       "файл с номером строки; изменения до нее остаются."_cp},
  };
  // The doubled backslashes leave the escapes for the shell's printf to interpret. The keys depend
  // on the sample data and the menu: the second newline answers the report of its one record over
  // the limit, so changing either can break the example.
  c.help.example = "printf 'prop.dat\\n\\n11\\n \\033' | attendlg";
  c.help.exampleAbout =
      "Enter после записи, которая не загружается, первая группа таблицей (пункт 1, номер 1, Enter), пробел - "
      "обратно в меню, Esc - выход; в каталоге с копией образцов:"_cp;
  return kit::runShell(c, argc, argv);
}
