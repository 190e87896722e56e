// The shell's parameters of debtlist: colours, title screen, name entry, load
// and menu. There is no write-back: the data file stays as it was.
#include "cp.h"
#include <iostream>

#include "debtlist.h"
#include "shell.h"

using namespace debtlist;

namespace {
// Serves twice, as the second piece of the title and as the first line of the menu, so an edit
// here changes both screens.
const char* const kCredit = "\t\t\t  Учет задолженностей, 2026\n"_cp;
}  // namespace

// Only fills in one configuration and hands it to the shell, whose result becomes the exit status.
// ReadData and the reports are stored as functions here, not called.
int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 0;
  c.foreground = 9;
  c.title = {"\n\t\tСистема обработки данных об успеваемости студентов\n\t\t             некоторых групп потока\n"_cp,
             kCredit, "\n\n\t\t\t\tВариант 2.\n\n\n"_cp, "\n\n\t\t\tВведите имя файла данных: "_cp,
             "\n\t\t  ( просто Enter - выход из программы )\n"_cp};
  // Counts the pieces of c.title from 0: heading 0, credit 1, variant 2, file name question 3,
  // Enter hint 4. A piece added or removed before the question must move this number too.
  c.promptAt = 3;
  c.entry = kit::NameEntry::Line;
  c.store = &store;
  c.load = ReadData;
  c.loadFailure = "Не удается открыть файл данных!!"_cp;
  c.clearBeforeFailure = true;
  // Switches the text from colour 9, set above, to 10; the background stays 0.
  c.afterLoad = [] {
    kit::textbackground(0);
    kit::textcolor(10);
  };
  // The digits are plain text here and are not derived from c.items, so a new or renumbered item
  // has to be changed in both places.
  c.drawMenu = [] {
    std::cout << kCredit << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "1) Просмотр данных\n"_cp
              << "2) Дополнение\n"_cp
              << "3) Упорядочение студнтов с двумя и более долгами\n"_cp
              << "4) Упорядочение групп по кол-ву здолжников\n"_cp
              << "5) Сведения о задолжниках\n"_cp;
  };
  // Reports 3 to 5 print and return without waiting for a key, so they keep the default pause.
  // Addition turns it off, and the menu comes back at once.
  c.items = {
      {.key = '1', .run = Prosmotr, .clearBefore = true},
      {.key = '2', .run = Dop, .clearBefore = true, .pause = false},
      {.key = '3', .run = StudentList, .clearBefore = true},
      {.key = '4', .run = GroupList, .clearBefore = true},
      {.key = '5', .run = KolvoDoljnikov, .clearBefore = true},
  };
  c.writesBack = false;  // additions last for the run
  c.help.summary = "учет задолженностей студентов потока"_cp;
  c.help.about =
      "Программа хранит экзаменационные оценки студентов нескольких групп потока по математике, физике, "
      "иностранному языку и программированию и ищет должников: долг - дисциплина без оценки (0) или с двойкой. "
      "Она показывает группу таблицей, добавляет студентов с клавиатуры и из файла на время работы, "
      "упорядочивает студентов с двумя и более долгами и группы по числу должников и называет должников группы "
      "или всего потока. Файл данных она не изменяет. Каждая таблица и каждый отчет идут и в файл rezult.rez."_cp;
  c.help.data.layout = &store.layout();
  c.readNote = kit::recordNote(markNote);
  c.help.data.use =
      "Пример - examples/debtlist/debt.dat (один студент в нем пропускается). Студент с оценкой 1 или больше 5 "
      "показывается под \"Неверная оценка:\" и не загружается; отрицательная оценка берется как есть."_cp;
  c.help.entries = {
      {.title = "Файл дополнений"_cp,
       .use = "Пункт 2, затем 2: каждый студент файла добавляется в свою группу (новое имя - новая группа) до конца "
       "работы и показывается строкой таблицы; неверная оценка сообщается, и студент пропускается. Пример - "
       "examples/debtlist/dopoln.txt. Чтобы студенты остались, их строки вносят в файл данных."_cp},
  };
  // The doubled backslashes leave \n and \033 for the shell's printf to turn into Enter and Esc.
  // The tests run this line as written, so it must follow any change in the prompts or keys.
  c.help.example = "printf 'debt.dat\\n 11\\n \\033' | debtlist";
  c.help.exampleAbout =
      "Пробел после пропущенной записи, первая группа таблицей (пункт 1, номер 1, Enter), пробел - обратно в "
      "меню, Esc - выход; в каталоге с копией образцов:"_cp;
  c.help.seeAlso = {"gradebk(1) - учет успеваемости: пишет тот же файл данных."_cp, "examlog(1) - выборка по успеваемости: тот же вид строки, но имя не длиннее 17 символов."_cp};
  return kit::runShell(c, argc, argv);
}
