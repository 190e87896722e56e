// The command line of every program: --help, --version, --check, and
// nothing else.
#include "cp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <cerrno>

#include "console.h"
#include "failure.h"
#include "shell.h"

#ifndef SUITE_VERSION
// Stands in when the build defines no version. It has to be a string literal in either case,
// because --version joins it to the literals on both sides of it.
#define SUITE_VERSION "0"
#endif

namespace kit {
namespace {

// Blanks, tabs and line ends as single blanks, none at the ends.
std::string oneLine(const std::string& s) {
  std::string out;
  for (char c : s) {
    bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank) {
      // The test for an empty out drops blanks at the front, the test of back() folds a run into
      // one. " a \n b " becomes "a b " here, and the loop at the end takes off the last blank.
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The help text, built in blocks separated by blank lines: a heading ends
// with ':' at the left margin; a paragraph is indented by 2, a list item
// starts "  - " and goes on indented by 4; lines shown as they are (menus,
// commands) are indented by 4. The manual page is made from this form.
class HelpWriter {
 public:
  // The longest line wrap() makes, indent included, counted in bytes. What goes through line() and
  // asIs() is not measured, and a single word longer than the width still goes out whole.
  static constexpr std::size_t kWidth = 78;

  // block() clears fresh_, so the flag is set only after it; the next block then follows its
  // heading directly. mangen finds sections by exactly this shape: no blank in front, ':' at the
  // end.
  void heading(const std::string& h) {
    block();
    out_ += h + ":\n";
    fresh_ = true;
  }
  // Paragraphs are separated by "\n\n" in `text`.
  void paragraphs(const std::string& text, std::size_t indent = 2) {
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t to = text.find("\n\n", from);
      // The text is cut at "\n\n" before oneLine() sees it, since oneLine() would fold the
      // separator into a blank. Single line ends inside a piece do become blanks, so the text may
      // be broken anywhere in the source. "a\n\n\n\nb" gives "a", an empty piece that is skipped,
      // and "b".
      std::string p = oneLine(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
      if (!p.empty()) {
        block();
        wrap(p, std::string(indent, ' '), std::string(indent, ' '));
      }
      if (to == std::string::npos) break;
      from = to + 2;
    }
  }
  // block() is called once for the whole list, not for each item: without blank lines between them
  // the items stay one block for mangen, which starts a new item at each "  - " and joins the
  // lines indented by 4 to it.
  void items(const std::vector<std::string>& list) {
    block();
    for (const std::string& i : list) wrap(oneLine(i), "  - ", "    ");
  }
  void asIs(const std::vector<std::string>& lines) {
    block();
    // An empty line gets no indent, so it is really empty and ends the block for mangen. The lines
    // that are not empty begin with four blanks, which mangen cuts off again with substr(4).
    for (const std::string& l : lines) out_ += (l.empty() ? "" : "    ") + l + "\n";
  }
  void line(const std::string& l) {
    block();
    out_ += l + "\n";
  }
  std::string text() const { return out_; }

 private:
  // Each writer calls this before its own text. The blank line is put in front of a block and not
  // after it, so the help neither starts nor ends with one.
  void block() {
    if (!fresh_ && !out_.empty()) out_ += "\n";
    fresh_ = false;
  }
  // Fills lines word by word; p must come from oneLine(), as the words are taken to be one blank
  // apart. `first` is the indent of the first line, `rest` that of the lines after it.
  void wrap(const std::string& p, const std::string& first, const std::string& rest) {
    std::string cur = first;
    bool empty = true;
    std::size_t i = 0;
    while (i < p.size()) {
      std::size_t j = p.find(' ', i);
      std::string w = p.substr(i, j == std::string::npos ? std::string::npos : j - i);
      i = j == std::string::npos ? p.size() : j + 1;
      // The 1 is the blank before the word: with 70 characters in cur a word of 7 makes 78 and
      // stays, a word of 8 starts a new line. While cur holds only its indent the test is passed
      // over, so an overlong word gets a line of its own and no line with a bare indent is
      // written.
      if (!empty && cur.size() + 1 + w.size() > kWidth) {
        out_ += cur + "\n";
        cur = rest;
        empty = true;
      }
      cur += (empty ? "" : " ") + w;
      empty = false;
    }
    out_ += cur + "\n";
  }

  std::string out_;
  bool fresh_ = false;  // right after a heading: no blank line before the first block
};

std::string keyName(int key) {
  if (key == kSpace) return "Space";
  if (key == kEnter) return "Enter";
  if (key == kEsc) return "Esc";
  // Other keys are shown as the character with their code, so a menu item's key has to be a
  // printable character or one of the three named above.
  return std::string(1, char(key));
}

// The menu screen as the program draws it, without its blank margins.
std::vector<std::string> drawnMenu(const ShellConfig& cfg) {
  std::vector<std::string> rows;
  if (cfg.drawMenu) {
    try {
      // The program's own menu function is run here, with its output caught as rows instead of
      // shown. When it throws, rows stays empty, and helpText() then leaves out the picture and
      // lists just the keys.
      rows = drawOffScreen(cfg.drawMenu);
    } catch (const InputEnded&) {  // a menu that waits for a key: only its keys are told
      screen().reset();
      rows.clear();
    }
  }
  std::vector<std::string> lines;
  for (const std::string& r : rows) {
    // Drops empty rows at the top and keeps one of each run of them further down; those at the
    // bottom are removed after the loop.
    if (r.empty() && (lines.empty() || lines.back().empty())) continue;
    // Skipped before it is stored, so an empty row right below it still counts as one at the top,
    // or as part of a run, and goes too.
    if (oneLine(r) == "Меню:"_cp) continue;  // the section's own heading
    lines.push_back(r);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // The smallest indent of the rows that are not empty is taken off all of them, which keeps their
  // positions relative to each other: indents of 20, 20 and 24 become 0, 0 and 4. asIs() then adds
  // its own four blanks.
  std::size_t margin = std::string::npos;
  for (const std::string& l : lines)
    if (!l.empty()) margin = std::min(margin, l.find_first_not_of(' '));
  for (std::string& l : lines)
    if (!l.empty()) l.erase(0, margin);
  return lines;
}

// The kind of a column's value and how many characters of the line it
// takes, as a clause for its item in the help.
std::string columnKind(const Column& c, bool first) {
  std::string t;
  // capacity() is asked of text columns only; the clause for numbers does not use cap.
  std::string cap = std::to_string(c.type == Column::Type::Text ? c.capacity() : 0);
  switch (c.read) {
    case Column::Read::Number:
      t = c.type == Column::Type::I16 ? "целое число от -32768 до 32767"_cp : "целое число от -2147483648 до 2147483647"_cp;
      // Remarks on where a field stands relative to the one before it make no sense for the first
      // field, hence the tests of `first` here and in the cases below.
      if (!first && c.crossLines) t += ", может стоять и на следующей строке"_cp;
      if (c.wholeWord) t += ", отдельное слово (12x - не число)"_cp;
      break;
    case Column::Read::Fixed:
      t = "текст: "_cp + (first ? "первые "_cp + std::to_string(c.readWidth) + " символов строки"_cp
                                : std::to_string(c.readWidth) + " символов сразу после предыдущего поля"_cp);
      t += " (короче, если строка кончается раньше); пробелы по краям не считаются"_cp;
      // The width taken from the line and the room in the record are separate: with a readWidth of
      // 20 and a capacity of 15 the clause adds that at most 15 characters remain. With equal
      // sizes nothing is added.
      if (std::size_t(c.readWidth) > c.capacity()) t += ", остается не более "_cp + cap + " символов"_cp;
      break;
    case Column::Read::Word:
      t = "одно слово без пробелов, не более "_cp + cap + " символов"_cp;
      if (!first && c.sameLine) t += ", на той же строке"_cp;
      break;
    case Column::Read::Rest:
      t = "текст: остаток строки (не более "_cp + std::to_string(c.readWidth) +
          " символов), пробелы по краям не считаются"_cp;
      break;
    // Gives an empty clause. columnItems() passes over such columns before it calls this, and
    // computedNote() names them instead.
    case Column::Read::None:
      break;
  }
  return t;
}

// One item per column of a layout: its name, what it means, how it is read
// and, where the file is written back, how it is written.
std::vector<std::string> columnItems(const LayoutBase& l, bool written) {
  std::vector<std::string> items;
  bool first = true;
  for (const Column& c : l.columns()) {
    // Skipped before `first` is cleared, so a computed column at the head of a layout does not
    // keep the first column really read from being described as the start of the line.
    if (c.read == Column::Read::None) continue;
    std::string t = std::string(c.label ? c.label : "?");
    if (c.meaning) t += std::string(" (") + c.meaning + ")";
    t += ": "_cp + columnKind(c, first);
    // A negative writeWidth means there is no width to tell. The clause also needs `written`,
    // which helpText() sets only for the data file of a program that writes it back.
    if (written && c.writeWidth >= 0) {
      t += "; пишется в "_cp + std::to_string(c.writeWidth) + " позициях по правому краю"_cp;
      if (c.blankWhenFull) t += ", значение во всю ширину - с пробелом перед ним"_cp;
    }
    items.push_back(t + ".");
    first = false;
  }
  return items;
}

// The columns a program computes and does not keep in the file.
std::string computedNote(const LayoutBase& l) {
  // The counterpart of columnItems(): it takes just the columns left out there, so each column of
  // the data file is told once. Without such columns the result is empty and the caller writes no
  // paragraph.
  std::string names;
  for (const Column& c : l.columns())
    if (c.read == Column::Read::None) {
      std::string t = std::string(c.label ? c.label : "?");
      if (c.meaning) t += std::string(" (") + c.meaning + ")";
      names += (names.empty() ? "" : "; ") + t;
    }
  return names.empty() ? std::string() : "В файле не хранится, а вычисляется программой: "_cp + names + ".";
}

std::string recordsClause(const LayoutBase& l) {
  // A last column that takes the rest of the line leaves nothing that could follow it, so its
  // sentence says nothing of blanks after the last field. The test for an empty list comes first
  // because back() needs an element.
  bool toLineEnd = !l.columns().empty() && l.columns().back().read == Column::Read::Rest;
  if (toLineEnd) return "Каждая запись - одна строка. Поля по порядку:"_cp;
  return l.lineEnds() ? "Каждая запись - одна строка; после ее последнего поля до конца строки могут стоять только "
                        "пробелы и табуляции. Поля по порядку:"_cp
                      : "Поля записей разделяются пробелами, табуляциями или концами строк, так что запись может "
                        "занимать несколько строк, а две записи - одну строку. Поля по порядку:"_cp;
}

}  // namespace

namespace {
// The label of the data file's first number column, for the example of
// the check.
const char* dataLayoutForExample(const ShellConfig& cfg) {
  // Gives nullptr without a layout or without a number column that has a label; the sample error
  // in helpText() then names the field "?".
  if (!cfg.help.data.layout) return nullptr;
  for (const Column& c : cfg.help.data.layout->columns())
    if (c.read == Column::Read::Number && c.label) return c.label;
  return nullptr;
}
}  // namespace

std::string helpText(const ShellConfig& cfg, const std::string& program) {
  const ShellConfig::Help& h = cfg.help;
  // A negative promptAt means that the last title line is the prompt: index 4 of 5 lines. With an
  // empty title the subtraction wraps round to a huge value, but the loop below then makes no
  // pass.
  std::size_t prompt = cfg.promptAt < 0 ? cfg.title.size() - 1 : std::size_t(cfg.promptAt);
  std::vector<std::string> titles;
  for (std::size_t i = 0; i < cfg.title.size(); ++i)
    if (i != prompt && !oneLine(cfg.title[i]).empty()) titles.push_back(oneLine(cfg.title[i]));

  // The summary is the configured one, else the longest title line (the first of equals) without
  // its final full stops, else a general phrase. It is never empty, so the first line of the help
  // has text on both sides of its " - ".
  std::string summary = h.summary;
  if (summary.empty()) {
    for (const std::string& t : titles)
      if (t.size() > summary.size()) summary = t;
    while (!summary.empty() && summary.back() == '.') summary.pop_back();
  }
  if (summary.empty()) summary = "программа обработки записей"_cp;

  std::string about = h.about;
  if (about.empty())
    for (const std::string& t : titles) {
      // Title lines have no separator of their own: "A" and "B" give "A. B", while "A:" and "B"
      // give "A: B", as a mark already there is kept.
      if (!about.empty()) about += std::string(".!?:;,").find(about.back()) == std::string::npos ? ". " : " ";
      about += t;
    }

  HelpWriter w;
  // The two line() calls, with the blank line between them, make the first three lines of the
  // help, and mangen depends on them: it splits the first at its first " - " and refuses the text
  // unless the third begins with the usage word.
  w.line(program + " - " + summary);
  w.line("Использование: "_cp + program + " [-h | --help | -V | --version]");
  // Everything before the first heading becomes the manual's description. With indent 0 the text
  // stands at the left margin, where mangen takes a line ending in ':' for a heading, so no
  // wrapped line of it may end that way.
  w.paragraphs(about, 0);

  w.heading("Запуск"_cp);
  std::string start;
  std::string limit = std::to_string(cfg.nameLimit);
  // Only the way to the file name differs between the three kinds; the sentence added after the
  // switch holds for all of them.
  switch (cfg.entry) {
    case NameEntry::Line:
      start = "Без аргументов программа показывает титульный экран и спрашивает имя файла данных: не более "_cp + limit +
              " символов, затем Enter. Пустая строка (просто Enter) или Esc завершают программу с кодом 0, "
              "ничего не создав."_cp;
      break;
    case NameEntry::Word:
      start = "Без аргументов программа показывает титульный экран и спрашивает имя файла данных: первое слово "
              "набранной строки, не более "_cp +
              limit + " символов, затем Enter. Esc завершает программу с кодом 0, ничего не создав."_cp;
      break;
    case NameEntry::Fixed:
      start = "Без аргументов программа сразу, без титульного экрана, читает файл данных "_cp + cfg.fixedName +
              " из текущего каталога; имя не спрашивается."_cp;
      break;
  }
  w.paragraphs(start + " Все файлы программа берет из текущего каталога и создает в нем."_cp);
  w.paragraphs("Файл данных, который не удалось открыть, программа называет на экране и ждет клавишу; после "
               "восстановления терминала на стандартный вывод ошибок выходит строка с именем файла, причиной и "
               "файлами этого каталога, похожими на файл данных программы. Код возврата тогда 1."_cp);
  w.asIs({program + " -h, --help      " + "эта справка"_cp, program + " -V, --version   " + "версия программы"_cp,
          program + " --check ФАЙЛ...  "_cp + "проверка файлов данных без запуска программы"_cp});

  w.heading("Проверка файлов"_cp);
  std::string kinds;
  // The kinds for --as are found by comparing titles exactly. An entry with any other title is
  // left out of the list, so a title reworded in a program's configuration has to be reworded here
  // as well.
  for (const ShellConfig::Help::File& f : h.entries) {
    const char* arg = f.title == "Файл дополнений"_cp    ? "addition"
                      : f.title == "Файл удалений"_cp    ? "deletion"
                      : f.title == "Файл модификации"_cp ? "modification"
                                                         : nullptr;
    if (arg) kinds += (kinds.empty() ? "" : ", ") + std::string(arg) + " (" + f.title + ")";
  }
  w.paragraphs(
      program + " --check ФАЙЛ... читает каждый файл так, как его читает загрузка файла данных (в любой из двух "
                "кодировок), и ничего не создает, не занимает и не записывает. Каждая ошибка выводится строкой "
                "ФАЙЛ:СТРОКА:СТОЛБЕЦ: сообщение (столбец - в символах), как у компиляторов, так что список ошибок "
                "редактора переходит к ней; сообщение называет поле и причину. В файлах, где запись - строка, "
                "проверка после ошибки идет со следующей строки и находит все ошибки за один запуск; где записи - "
                "слова, переходящие со строки на строку, она останавливается на первой. Проверки, которые программа "
                "делает при загрузке сама, выводятся как примечания и ошибкой файла не считаются. Последняя строка "
                "по каждому файлу - число записей и строк с ошибками. Вывод - в кодировке локали."_cp);
  w.paragraphs(kinds.empty() ? "Других файлов, кроме файла данных, программа не читает; --as не принимается."_cp
                             : "С --as ВИД файлы проверяются как файлы, которые программа читает в меню: "_cp + kinds +
                                   "."_cp);
  w.paragraphs("Код возврата: 0 - все файлы без ошибок, 1 - в файле есть ошибка, 2 - неверный аргумент или файл, "
               "который не прочитать (причина - на стандартном выводе ошибок); из нескольких файлов - наибольший."_cp);
  // The sample error carries the label of this program's own first number column, where there is
  // one.
  std::string field = "?";
  if (dataLayoutForExample(cfg)) field = dataLayoutForExample(cfg);
  w.asIs({"$ " + program + " --check data.txt",
          "data.txt:7:12: " + std::string("поле \""_cp) + field + "\": не число (\"12x\")"_cp,
          "data.txt: " + std::string("записей: 40, строк с ошибками: 1"_cp), "$ echo $?", "1"});
  w.paragraphs("Имена полей и значения стоят в угловых кавычках, где их знает кодировка локали (UTF-8), иначе - в прямых."_cp);

  // May be null: the section then has only its use, its notes and the general paragraphs. The
  // pointer is also compared with the layouts of the other files below.
  const LayoutBase* dataLayout = h.data.layout;
  w.heading(h.data.title.empty() ? "Файл данных"_cp : h.data.title);
  if (!h.data.use.empty()) w.paragraphs(h.data.use);
  if (dataLayout) {
    w.paragraphs(recordsClause(*dataLayout));
    w.items(columnItems(*dataLayout, cfg.writesBack));
    std::string computed = computedNote(*dataLayout);
    if (!computed.empty()) w.paragraphs(computed);
  }
  if (!h.data.notes.empty()) w.paragraphs(h.data.notes);
  std::string by = h.groupedBy.empty() ? "по ключу"_cp : h.groupedBy;
  // cfg.writesBack decides three things in this section: the widths in the column items, this
  // paragraph and the sentence on encoding below. They describe one behaviour and have to change
  // together.
  w.paragraphs(cfg.writesBack
                   ? "При выходе по Esc программа переписывает файл данных: записи идут группами "_cp + by +
                         " в порядке первого появления, в группе - в прежнем порядке и за ними добавленные; каждая "
                         "запись - одной строкой в указанных ширинах. Новый файл сначала пишется целиком под именем "
                         "<имя>.new~ и только потом заменяет старый. Файл, прочитанный не до конца (строка не по "
                         "формату), не переписывается."_cp
                   : "Программа не изменяет файл данных: ее изменения действуют до конца работы."_cp);
  w.paragraphs(
      "Кодировка: текст в кодовой странице 866 или в UTF-8 (с меткой порядка байтов или без нее); конец строки - "
      "CR LF или LF. Файл в UTF-8 узнается сам, его столбцы считаются в символах. "_cp +
      std::string(cfg.writesBack ? "Файл данных переписывается, а rezult.rez пишется в кодировке файла данных"_cp
                                 : "rezult.rez пишется в кодировке файла данных"_cp) +
      ", с концами строк CR LF. Перевод из одной в другую: iconv -f CP866 -t UTF-8 файл > файл.utf8 и обратно "
      "iconv -f UTF-8 -t CP866."_cp);

  for (const ShellConfig::Help::File& f : h.entries) {
    w.heading(f.title);
    if (!f.use.empty()) w.paragraphs(f.use);
    // The layouts are compared by address. An entry with no layout, or with the data file's own
    // object, gets a reference to the fields above; a separate object with the same columns is
    // listed in full. `false` leaves out the written widths.
    if (f.layout && f.layout != dataLayout) {
      w.paragraphs(recordsClause(*f.layout));
      w.items(columnItems(*f.layout, false));
    } else {
      w.paragraphs("Записи - в том же виде, что и в файле данных (поля перечислены выше); кодировка - любая из "
                   "двух, как у файла данных."_cp);
    }
    if (!f.notes.empty()) w.paragraphs(f.notes);
  }

  w.heading("Меню"_cp);
  // A menu given in the configuration wins, and drawnMenu() is then not called, so the program's
  // drawing function does not run.
  std::vector<std::string> menu = h.menu.empty() ? drawnMenu(cfg) : h.menu;
  if (!menu.empty()) w.asIs(menu);
  std::string keys;
  for (const MenuItem& item : cfg.items) keys += (keys.empty() ? "" : ", ") + keyName(item.key);
  w.paragraphs("Пункт выбирается одной клавишей ("_cp + keys + "), без Enter; Esc в меню завершает работу."_cp);

  w.heading("Клавиши"_cp);
  // The item on text answers describes TypedInput::typeLine(): its editing keys, and its refusal
  // of a character that would not fit. A change there needs a change here.
  w.items({
      "Ответы y/n - одна клавиша без Enter; буквы только строчные латинские."_cp,
      "Число набирается цифрами, Backspace стирает цифру, Enter заканчивает (Enter сразу - 0); другие клавиши "
      "и цифра сверх того, что вмещает поле, не принимаются."_cp,
      "Текст набирается с Backspace, Delete, стрелками влево и вправо, Home и End и заканчивается Enter; "
      "символ сверх длины поля не принимается."_cp,
      "PgUp и PgDn (и Shift со стрелками вверх и вниз, где терминал их передает) при ожидании клавиши листают "
      "то, что ушло за верх экрана с последней его очистки; любая другая клавиша возвращает к экрану и больше "
      "ничего не делает."_cp,
      "Экран - 80x25; в терминале 80x24 видна строка с курсором, после очистки экрана - его верх. В меньшем "
      "окне программа ждет, пока его не увеличат, и клавиш не принимает."_cp,
      "Ctrl-Z приостанавливает программу и возвращает терминал оболочке (файлы остаются заняты); после fg "
      "экран рисуется снова таким, каким был."_cp,
      "Ctrl-C, закрытие терминала и сигнал TERM завершают работу по порядку, как Esc."_cp,
  });

  w.heading("Файлы"_cp);
  std::vector<std::string> files;
  // The list goes from the particular to the common: the data file (its fixed name, or a
  // placeholder where the user types one), the files asked for in the menu, the program's own
  // additions, then those shared by the suite.
  files.push_back((cfg.entry == NameEntry::Fixed ? cfg.fixedName : std::string("<файл данных>"_cp)) +
                  " - записи программы (см. \"Файл данных\")."_cp);
  for (const ShellConfig::Help::File& f : h.entries) files.push_back(f.title + " - имя вводится в программе."_cp);
  files.insert(files.end(), h.files.begin(), h.files.end());
  files.push_back("rezult.rez - копия всех таблиц и сообщений работы, в кодировке файла данных; очищается при "
                  "каждом запуске. В терминале UTF-8 файл в кодовой странице 866 читается так: iconv -f CP866 -t "
                  "UTF-8 rezult.rez | less."_cp);
  files.push_back("*.typ, tmp.typ - рабочие файлы групп на время работы; при выходе удаляются. Эти имена, "
                  "rezult.rez и имена на .new~ не принимаются как имя файла данных."_cp);
  // The directory is named by the same `program` as the rest of the help. If the configuration
  // gives no name, that is the name the program was started under, so a link with another name
  // changes this path too.
  files.push_back("share/doc/recsuite/examples/"_cp + program +
                  " под префиксом установки (например, /usr/local) - образцы файлов программы; "
                  "share/doc/recsuite/README.md - описание комплекса. Образцы копируют в свой каталог и "
                  "запускают программу там."_cp);
  w.items(files);

  w.heading("Окружение"_cp);
  w.items({
      "TERM - тип терминала. Для работы с клавиатуры нужен терминал, который умеет ставить курсор; иначе "
      "(TERM=dumb, TERM не задан) программа говорит об этом одной строкой и завершается с кодом 1, не тронув "
      "ни одного файла. Клавиши узнаются по таблице клавиш этого терминала (terminfo): внутри tmux и screen "
      "нужен TERM=screen или tmux-256color. Последовательность, которой нет в таблице, не набирается как текст."_cp,
      "ESCDELAY - сколько миллисекунд (1-1000, по умолчанию 25) ждать продолжения последовательности после "
      "байта ESC; одиночный ESC по истечении этого времени - клавиша Esc."_cp,
      "NO_COLOR - непустое значение выключает цвета и другие атрибуты экрана."_cp,
      "LC_ALL, LC_CTYPE, LANG - кодировка справки и сообщений на терминале (в локали C - UTF-8). Экран рисуется "
      "в UTF-8. Числа в отчетах всегда пишутся с десятичной точкой."_cp,
  });

  w.heading("Код возврата"_cp);
  // What is said of --help, --version and a wrong argument has to agree with the statuses
  // runShell() returns below.
  w.items({
      "0 - работа закончена по порядку и без сбоев (и после Esc или пустого имени в ответ на вопрос об имени "
      "файла); --help, --version."_cp,
      "1 - программа сообщила о сбое (файл данных не открыт, прочитан не до конца или не записан, не записан "
      "rezult.rez, справка не записана) или терминал не умеет ставить курсор."_cp,
      "2 - лишний или неизвестный аргумент; при --check - и файл, который не прочитать."_cp,
      "При --check: 0 - файлы без ошибок, 1 - в файле есть ошибка."_cp,
      "128+N - работа закончена по порядку по сигналу N (Ctrl-C - 130)."_cp,
  });

  w.heading("Сценарный режим"_cp);
  w.paragraphs(
      "Если стандартный ввод - не терминал, программа берет клавиши из него как байты UTF-8 (конец строки - "
      "Enter, байт 27 - Esc, байты 127 и 8 - Backspace; байты 3 и 26 - не клавиши Ctrl-C и Ctrl-Z) и при каждом "
      "ожидании клавиши пишет экран простым текстом на стандартный вывод, после строки \"=== screen ===\". "
      "Конец ввода завершает работу, как Esc."_cp);
  // A heading is written only together with its text, here and for the references that follow;
  // otherwise the help and the manual page would show an empty section.
  if (!h.example.empty()) {
    w.heading("Пример"_cp);
    w.paragraphs(h.exampleAbout.empty() ? "В каталоге с копией образцов:"_cp : h.exampleAbout);
    w.asIs({h.example});
  }
  if (!h.seeAlso.empty()) {
    w.heading("См. также"_cp);
    w.items(h.seeAlso);
  }
  return w.text();
}

namespace {

// The copyright and licence lines of --version.
const char* const kCopyright = "Copyright (C) 2026 the authors of the suite.";
const char* const kLicence = "License: MIT <https://opensource.org/licenses/MIT>.";

}  // namespace

int runShell(const ShellConfig& cfg, int argc, char** argv) {
  // Without arguments the overload that takes only the configuration runs the program itself;
  // everything below answers the command line and returns without starting it.
  if (argc <= 1) return runShell(cfg);
  std::string program = cfg.help.program;
  if (program.empty()) {
    // The name is the part after the last slash: "/usr/local/bin/x" gives "x", and a path without
    // a slash is taken whole. A null argv[0] becomes an empty string, as strrchr() needs a real
    // one.
    const char* a0 = argv[0] ? argv[0] : "";
    const char* slash = std::strrchr(a0, '/');
    program = slash ? slash + 1 : a0;
  }
  std::string arg = argv[1];
  // Handled before the other options because it alone takes further arguments; the 2 is the index
  // of the first one after --check.
  if (arg == "--check") return runCheck(cfg, program, argc, argv, 2);
  bool help = arg == "--help" || arg == "-h", version = arg == "--version" || arg == "-V";
  std::string text;
  int status = 0;
  FILE* to = stdout;
  // An option counts only when it stands alone; with anything after it the call falls through to
  // the refusal.
  if (argc == 2 && help) {
    text = helpText(cfg, program);
  } else if (argc == 2 && version) {
    text = program + " (recsuite) " SUITE_VERSION "\n" + kCopyright + "\n" + kLicence + "\n";
  } else {
    // Names the argument that is really too many: for "--help x" that is x, not --help. argv[2]
    // exists here, since a known option alone was dealt with above.
    if (help || version) arg = argv[2];
    text = program + ": лишний аргумент '"_cp + arg + "': имя файла данных вводится в самой программе; "_cp +
           "см. "_cp + program + " --help\n";
    status = 2;
    to = stderr;
  }
  std::string out = inLocaleEncoding(text);
  // Cleared so that a value left by an earlier call is not reported as the reason for a failed
  // write.
  errno = 0;
  bool written = std::fwrite(out.data(), 1, out.size(), to) == out.size();
  int err = written ? 0 : errno;
  // fwrite() may only fill the buffer, so a full disk can show up first at the flush; both results
  // are needed to know that the text went out. The reason from fwrite(), if it gave one, is kept
  // over that of the flush.
  if (std::fflush(to) != 0) {
    written = false;
    if (err == 0) err = errno;
  }
  if (written) return status;
  if (status) return status;  // the refusal itself could not be written: its status stays
  // Only --help and --version get this far, as a refusal has already returned its 2, so the choice
  // between two words is enough. The output of this message is not checked: there is no further
  // stream to report to, and the status 1 tells of the failure anyway.
  std::string why = program + ": не удается записать "_cp + (help ? "справку"_cp : "версию"_cp) + ": "_cp +
                    errorText(err) + "\n";
  std::string said = inLocaleEncoding(why);
  std::fwrite(said.data(), 1, said.size(), stderr);
  std::fflush(stderr);
  return 1;
}

}  // namespace kit
