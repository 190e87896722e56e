// The shell's parameters of routedb: colours, title screen, name entry, load,
// menu and write-back.
#include "cp.h"
#include <iostream>

#include "routedb.h"
#include "shell.h"

using namespace routedb;

// Fills one ShellConfig and hands it to kit::runShell, whose result is the exit code. The
// callbacks and menu functions are only stored here; they run later, when the shell calls them.
// The config holds the address of flight::store, the same object that the functions behind the
// menu read and change, so loaded records and changes meet in one place.
int main(int argc, char** argv) {
  kit::ShellConfig c;
  c.background = 0;
  c.foreground = 10;
  c.title = {"\n\t\tСистема обработки данных о рейсах ряда аэропортов.\n"_cp,
             "\n\t\t\t  Учет рейсов, времени вылета и цен билетов, 2026\n"_cp, "\n\n\t\t\t\tВариант 14.\n\n\n"_cp,
             "\n\n\t\tВведите имя файла данных: "_cp};
  c.entry = kit::NameEntry::Word;
  c.store = &flight::store;
  c.loadFailure = "\nНе удается открыть файл данных!\n"_cp;
  // Repeats the colour numbers of c.background and c.foreground, so a new colour has to be entered
  // in both places.
  c.afterLoad = [] {
    kit::textbackground(0);
    kit::textcolor(10);
  };
  // The digits printed here are plain text; which key does what is decided by c.items, so the two
  // are edited together. The end-to-end test compares this screen literally.
  c.drawMenu = [] {
    std::cout << "\n\t\t  Рейсы аэропортов: поиск, модификация, крайние значения"_cp
              << "\n\n\n\n\n\tМеню:\n\n"_cp
              << "1. Просмотр данных\n"_cp
              << "2. Поиск\n"_cp
              << "3. Модификация с клавиатуры\n"_cp
              << "4. Модификация по данным из файла\n"_cp
              << "5. Определение самых блиблизких и самых дальних рейсов\n"_cp
              << "6. Определение самых дорогих и самых дешевых рейсов\n"_cp;
  };
  c.items = {
      {.key = '1', .run = Prosmotr},
      {.key = '2', .run = Poisk},
      {.key = '3', .run = ModifFromKeyboard},
      {.key = '4', .run = ModifFromFile},
      {.key = '5', .run = NearFarRaces},
      {.key = '6', .run = MoneyRaces},
  };
  c.help.summary = "рейсы аэропортов: поиск, модификация, крайние значения"_cp;
  // The suffix _cp on the last piece covers the whole text, because adjacent literals are joined
  // before the suffix applies.
  c.help.about =
      "Программа хранит рейсы, вылетающие из ряда аэропортов: название и номер рейса, время вылета, "
      "протяженность линии, число мест и цену билета. Она показывает рейсы аэропорта таблицей по времени "
      "вылета, ищет рейсы по названию, времени и цене, изменяет время вылета и цену с клавиатуры и цены по файлу "
      "и находит самые близкие и дальние, самые дорогие и дешевые рейсы. Каждая таблица и каждый отчет идут и в "
      "файл rezult.rez."_cp;
  c.help.data.layout = &flight::store.layout();
  c.help.data.use = "Пример - examples/routedb/reisy.dat (тот же, что у flightdb)."_cp;
  c.help.groupedBy = "по аэропорту"_cp;
  // The limit of 12 characters named here is the one ModifFromFile passes to StdIn.word; a change
  // of either needs the other.
  c.help.entries = {
      {.title = "Файл модификации"_cp,
       .use = "Пункт 4 (имя файла - не более 12 символов): каждый рейс, который подходит, показывается до и после; цена, "
       "равная старой, и строка, которая ни к одному рейсу не подходит, сообщаются, и файл читается дальше. "
       "Пример - examples/routedb/modif.txt."_cp,
       .layout = &flight::changeLayout,
       .notes = "Ошибка (слово длиннее поля, не число или число вне -32768..32767, файл кончился посреди записи) "
       "останавливает чтение с номером строки; изменения до нее остаются."_cp},
  };
  // The doubled backslashes leave \n and \033 for the user's printf to expand. A test runs this
  // line as written, so it has to keep fitting the sample file and the menu keys.
  c.help.example = "printf 'reisy.dat\\n11\\n \\033' | routedb";
  c.help.exampleAbout =
      "Первый аэропорт таблицей (пункт 1, номер 1, Enter), пробел - обратно в меню, Esc - выход; в каталоге с "
      "копией образцов:"_cp;
  c.help.seeAlso = {"flightdb(1) - учет рейсов и протяженности линий; читает и пишет тот же файл данных."_cp};
  return kit::runShell(c, argc, argv);
}
