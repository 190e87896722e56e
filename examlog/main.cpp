// The shell's parameters of examlog: colours, title screen, name entry, load,
// menu and write-back.
#include "cp.h"
#include <iostream>

#include "examlog.h"
#include "shell.h"

using namespace examlog;

namespace {
// Shared by the title screen and the foot of the menu, so both show the same line.
const char* const kCredit = "\t\t\t  Выборка по успеваемости, 2026\n"_cp;
}  // namespace

// Fills in one configuration and hands control to the shell, whose return value becomes the exit
// status: 1, for instance, when the data file is missing.
int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 0;
  c.foreground = 14;
  c.title = {"\n\t\tСистема обработки данных об успеваемости студентов\n\t\t             некоторых групп потока\n"_cp,
             kCredit, "\n\n\t\t\t\tВариант 3.\n\n\n"_cp, "\n\n\t\tВведите имя файла данных: "_cp};
  c.entry = kit::NameEntry::Word;
  c.store = &store;
  c.loadFailure = "Не удается открыть файл данных!!"_cp;
  c.clearBeforeFailure = true;
  // Repeats the numbers of c.background and c.foreground, so a change of colours has to be made in
  // both places.
  c.afterLoad = [] {
    kit::textbackground(0);
    kit::textcolor(14);
  };
  // Only draws the text. The keys it names are bound separately in c.items, so the two lists must
  // be changed together.
  c.drawMenu = [] {
    std::cout << "\n\n\tВариант 3:\n\n"_cp
              << "\t 1. Подсчет средних баллов\n"_cp
              << "\t 2. Модификация оценки\n"_cp
              << "\t 3. Дополнение\n"_cp
              << "\t 4. Удаление\n"_cp
              << "\t 5. Выборка по успеваемости\n"_cp
              << "\n\n\t Enter - просмотр данных\n"_cp
              << "\t Esc - выход\n\n\n\n\n\n"_cp << kCredit;
  };
  // Designated initialisers must follow the order in which the members are declared: key, run,
  // clearBefore.
  c.items = {
      {.key = kit::kEnter, .run = ViewData},
      {.key = '1', .run = SredBal, .clearBefore = true},
      {.key = '2', .run = Modif, .clearBefore = true},
      {.key = '3', .run = Dop, .clearBefore = true},
      {.key = '4', .run = Udalenie, .clearBefore = true},
      {.key = '5', .run = ProsmotrPoOtsenkam, .clearBefore = true},
  };
  c.help.summary = "выборка студентов по успеваемости"_cp;
  c.help.about =
      "Программа хранит экзаменационные оценки студентов нескольких групп потока по математике, физике, "
      "иностранному языку и программированию. Она показывает группу таблицей, считает и упорядочивает средние "
      "баллы студентов группы, изменяет оценку, добавляет и удаляет студентов и выбирает студентов группы по "
      "оценкам (отличники, без троек, троечники). Каждая таблица и каждый отчет идут и в файл rezult.rez."_cp;
  c.help.data.layout = &store.layout();
  // The limit of 17 is written out by hand here and in seeAlso; it comes from Student<18> and has
  // to follow any change there.
  c.help.data.use =
      "Пример - examples/examlog/exam.dat. Это строка gradebk, но имя здесь не длиннее 17 символов: 18-символьное "
      "имя сливается с номером, и загрузка останавливается на этой строке."_cp;
  c.help.groupedBy = "по группе"_cp;
  // The doubled backslashes leave \n and \033 for printf to turn into keys: the file name, Enter
  // to view, group 1, a blank to return to the menu, then Esc.
  c.help.example = "printf 'exam.dat\\n\\n1\\n \\033' | examlog";
  c.help.exampleAbout =
      "Первая группа таблицей (Enter, номер 1, Enter), клавиша - обратно в меню, Esc - выход; в каталоге с "
      "копией образцов:"_cp;
  c.help.seeAlso = {"gradebk(1) - учет успеваемости: пишет ту же строку (имя до 18 символов); его файл читается здесь, если в нем нет имен длиннее 17 символов."_cp, "debtlist(1) - учет задолженностей: читает тот же файл данных и не изменяет его."_cp};
  return kit::runShell(c, argc, argv);
}
