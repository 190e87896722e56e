// The shell's parameters of gradebk: colours, title screen, name entry, load,
// menu and write-back.
#include "cp.h"
#include <iostream>

#include "gradebk.h"
#include "shell.h"

using namespace gradebk;

namespace {
// Used twice, as the first piece of the title screen and as the top line of the menu.
const char* const kCredit = "\t\t\t  Учет успеваемости, 2026\n"_cp;
}  // namespace

// Only fills in the configuration; runShell does the work, and its result becomes the exit status.
int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 0;
  c.foreground = 10;
  c.title = {kCredit, "\n\n\t\t\t\tВариант 1.\n\n\n"_cp,
             "\n\t\tСистема обработки данных об успеваемости студентов\n\t\t             некоторых групп потока\n"_cp,
             "\n\n\t\tВведите имя файла данных: "_cp};
  c.entry = kit::NameEntry::Word;
  c.store = &store;
  c.loadData = ReadData;
  c.loadFailure = "Не удается открыть файл данных!!"_cp;
  c.clearBeforeFailure = true;
  // Sets the same pair of colours as background and foreground above, so a change of colours has
  // to be made in both places.
  c.afterLoad = [] {
    kit::textbackground(0);
    kit::textcolor(10);
  };
  // The letters printed here are plain text. The keys that really work are those in c.items, so
  // the two lists must be kept in step.
  c.drawMenu = [] {
    std::cout << kCredit << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "a) Упорядочение студентов по среднему баллу\n"_cp
              << "b) Модификация оценки\n"_cp
              << "c) Дополнение\n"_cp
              << "d) Удаление\n"_cp
              << "e) Подсчет средних баллов по дисциплине\n"_cp;
    // Column first, then row: the key hint starts at column 5 of row 23.
    kit::gotoxy(5, 23);
    std::cout << "Нажмите Space для просмотра данных или Esc для выхода."_cp;
  };
  // SortSredBal prints its table without clearing the screen itself, so it depends on clearBefore.
  // Prosmotr clears the screen on its own once a group is chosen.
  c.items = {
      {.key = kit::kSpace, .run = Prosmotr},
      {.key = 'a', .run = SortSredBal, .clearBefore = true},
      {.key = 'b', .run = Modif, .clearBefore = true},
      {.key = 'c', .run = Dop, .clearBefore = true},
      {.key = 'd', .run = Udalenie, .clearBefore = true},
      {.key = 'e', .run = OprSredBalDiscip, .clearBefore = true},
  };
  c.help.summary = "учет успеваемости студентов потока"_cp;
  c.help.about =
      "Программа хранит экзаменационные оценки студентов нескольких групп потока по математике, физике, "
      "иностранному языку и программированию. Она показывает группу таблицей, упорядочивает студентов по "
      "среднему баллу, изменяет оценки, добавляет и удаляет студентов и считает средние баллы по дисциплине. "
      "Каждая таблица и каждый отчет идут и в файл rezult.rez."_cp;
  // The help describes the columns from the layout the store itself uses, so it follows changes
  // made in columns().
  c.help.data.layout = &store.layout();
  c.help.data.use = "Пример - examples/gradebk/stud.dat. Номер зачетки и оценки разделяются пробелами."_cp;
  c.help.groupedBy = "по группе"_cp;
  // The doubled backslashes leave the escapes for the shell's printf, which turns them into line
  // ends and the Esc key.
  c.help.example = "printf 'stud.dat\\n 1\\n \\033' | gradebk";
  c.help.exampleAbout =
      "Первая группа таблицей (Space, номер 1, Enter), клавиша - обратно в меню, Esc - выход; в каталоге с "
      "копией образцов:"_cp;
  c.help.seeAlso = {"examlog(1) - выборка по успеваемости: читает файл данных gradebk, если в нем нет имен длиннее 17 символов."_cp, "debtlist(1) - учет задолженностей: читает файл данных gradebk как есть и не изменяет его."_cp};
  return kit::runShell(c, argc, argv);
}
