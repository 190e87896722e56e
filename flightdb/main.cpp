// The shell's parameters of flightdb: colours, title screen, name entry,
// load, menu and write-back.
#include "cp.h"
#include <iostream>

#include "flightdb.h"
#include "shell.h"

using namespace flightdb;

// Fills one configuration and hands control to the shell, whose result becomes the exit status.
// Nothing is loaded or drawn before runShell; the functions set here are only stored until then.
int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 2;
  c.foreground = 0;
  // The last string has no line break after its colon, so the file name is typed on the same line
  // as the prompt.
  c.title = {"\n\n\t\t\t\tВариант 15.\n\n\n"_cp, "\n\t\tСистема обработки данных о рейсах ряда аэропортов.\n"_cp,
             "\n\t\t\t  Учет рейсов и протяженности линий, 2026\n"_cp, "\n\n\t\tВведите имя файла данных: "_cp};
  c.entry = kit::NameEntry::Word;
  // The same store that the menu functions work on, so what the loader puts there is what they
  // show and change.
  c.store = &flight::store;
  c.load = flight::ReadData;
  c.loadFailure = "\nНе удается открыть файл данных!\n"_cp;
  // The digits in this text and the keys in items are separate lists; a menu item added, moved or
  // removed has to be changed in both.
  c.drawMenu = [] {
    std::cout << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "1. Просмотр данных\n"_cp
              << "2. Определение суммарной протяженности линий\n"_cp
              << "3. Удаление\n"_cp
              << "4. Дополнение\n"_cp
              << "5. Упорядочение рейсов\n"_cp;
  };
  // Item 4 alone turns pause off; the others keep the default of the configuration.
  c.items = {
      {.key = '1', .run = Prosmotr},
      {.key = '2', .run = SumLength},
      {.key = '3', .run = Udalenie},
      {.key = '4', .run = Dop, .pause = false},
      {.key = '5', .run = Sort},
  };
  c.help.summary = "учет рейсов аэропортов и протяженности линий"_cp;
  c.help.about =
      "Программа хранит рейсы, вылетающие из ряда аэропортов: название и номер рейса, время вылета, "
      "протяженность линии, число мест и цену билета. Она показывает рейсы аэропорта таблицей по названиям, "
      "считает суммарную протяженность линий, удаляет рейсы по файлу и с клавиатуры, добавляет их с клавиатуры и "
      "из файла и упорядочивает рейсы по протяженности. Каждая таблица и каждый отчет идут и в файл rezult.rez."_cp;
  // Help takes the field descriptions from the layout the store itself uses, so a changed column
  // needs no second description here.
  c.help.data.layout = &flight::store.layout();
  c.help.data.use = "Пример - examples/flightdb/reisy.dat."_cp;
  c.help.groupedBy = "по аэропорту"_cp;
  // The addition file gets no layout because it has the format of the data file; the deletion file
  // has its own.
  c.help.entries = {
      {.title = "Файл дополнений"_cp,
       .use = "Пункт 4, затем 2: каждый рейс файла добавляется к своему аэропорту (новый - в конец списка) и "
       "показывается строкой таблицы. Пример - examples/flightdb/dopoln.txt."_cp},
      {.title = "Файл удалений"_cp,
       .use = "Пункт 3, затем 1: каждый рейс аэропорта с этим номером показывается и удаляется; неизвестный аэропорт "
       "или номер сообщается, и файл читается дальше. Пример - examples/flightdb/udal.txt."_cp,
       .layout = &flight::deletionLayout,
       .notes = "В обоих файлах ошибка (слово длиннее поля, не число или число вне -32768..32767, файл кончился посреди "
       "записи) останавливает чтение с номером строки; сделанное до нее остается."_cp},
  };
  // Backslashes are doubled so that printf, not C++, turns them into characters. The first 1 picks
  // the menu item, the second with its line end picks airport 1, and \033 is Esc.
  c.help.example = "printf 'reisy.dat\\n11\\n \\033' | flightdb";
  c.help.exampleAbout =
      "Первый аэропорт таблицей (пункт 1, номер 1, Enter), пробел - обратно в меню, Esc - выход; в каталоге с "
      "копией образцов:"_cp;
  c.help.seeAlso = {"routedb(1) - рейсы аэропортов: поиск, модификация, крайние значения; читает и пишет тот же "
                    "файл данных."_cp};
  return kit::runShell(c, argc, argv);
}
