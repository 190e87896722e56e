// The command line of every program: --help, --version, and nothing else.
#include "cp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console.h"
#include "shell.h"

#ifndef SUITE_VERSION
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
  static constexpr std::size_t kWidth = 78;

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
      std::string p = oneLine(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
      if (!p.empty()) {
        block();
        wrap(p, std::string(indent, ' '), std::string(indent, ' '));
      }
      if (to == std::string::npos) break;
      from = to + 2;
    }
  }
  void items(const std::vector<std::string>& list) {
    block();
    for (const std::string& i : list) wrap(oneLine(i), "  - ", "    ");
  }
  void asIs(const std::vector<std::string>& lines) {
    block();
    for (const std::string& l : lines) out_ += (l.empty() ? "" : "    ") + l + "\n";
  }
  void line(const std::string& l) {
    block();
    out_ += l + "\n";
  }
  std::string text() const { return out_; }

 private:
  void block() {
    if (!fresh_ && !out_.empty()) out_ += "\n";
    fresh_ = false;
  }
  void wrap(const std::string& p, const std::string& first, const std::string& rest) {
    std::string cur = first;
    bool empty = true;
    std::size_t i = 0;
    while (i < p.size()) {
      std::size_t j = p.find(' ', i);
      std::string w = p.substr(i, j == std::string::npos ? std::string::npos : j - i);
      i = j == std::string::npos ? p.size() : j + 1;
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
  return std::string(1, char(key));
}

// The menu screen as the program draws it, without its blank margins.
std::vector<std::string> drawnMenu(const ShellConfig& cfg) {
  std::vector<std::string> rows;
  if (cfg.drawMenu) {
    try {
      rows = drawOffScreen(cfg.drawMenu);
    } catch (const InputEnded&) {  // a menu that waits for a key: only its keys are told
      screen().reset();
      rows.clear();
    }
  }
  std::vector<std::string> lines;
  for (const std::string& r : rows) {
    if (r.empty() && (lines.empty() || lines.back().empty())) continue;
    lines.push_back(r);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::size_t margin = std::string::npos;
  for (const std::string& l : lines)
    if (!l.empty()) margin = std::min(margin, l.find_first_not_of(' '));
  for (std::string& l : lines)
    if (!l.empty()) l.erase(0, margin);
  return lines;
}

}  // namespace

std::string helpText(const ShellConfig& cfg, const std::string& program) {
  const ShellConfig::Help& h = cfg.help;
  std::size_t prompt = cfg.promptAt < 0 ? cfg.title.size() - 1 : std::size_t(cfg.promptAt);
  std::vector<std::string> titles;
  for (std::size_t i = 0; i < cfg.title.size(); ++i)
    if (i != prompt && !oneLine(cfg.title[i]).empty()) titles.push_back(oneLine(cfg.title[i]));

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
      if (!about.empty()) about += std::string(".!?:;,").find(about.back()) == std::string::npos ? ". " : " ";
      about += t;
    }

  HelpWriter w;
  w.line(program + " - " + summary);
  w.line("Использование: "_cp + program + " [--help | --version]");
  w.paragraphs(about, 0);

  w.heading("Запуск"_cp);
  std::string start;
  std::string limit = std::to_string(cfg.nameLimit);
  switch (cfg.entry) {
    case NameEntry::Line:
      start = "Без аргументов программа показывает титульный экран и спрашивает имя файла данных: не более "_cp + limit +
              " символов, затем Enter; пустая строка (просто Enter) завершает программу, ничего не создав."_cp;
      break;
    case NameEntry::Word:
      start = "Без аргументов программа показывает титульный экран и спрашивает имя файла данных: первое слово "
              "набранной строки, не более "_cp +
              limit + " символов."_cp;
      break;
    case NameEntry::Fixed:
      start = "Без аргументов программа сразу читает файл данных "_cp + cfg.fixedName + "."_cp;
      break;
  }
  w.paragraphs(start + " Все файлы программа берет из текущего каталога и создает в нем."_cp);
  w.asIs({program + " --help     " + "эта справка"_cp, program + " --version  " + "версия программы"_cp});

  w.heading("Файл данных"_cp);
  w.paragraphs(h.dataFile.empty() ? "Одна запись в строке."_cp : h.dataFile);
  w.paragraphs("Текст в кодовой странице 866, строки оканчиваются CR LF. "_cp +
               std::string(cfg.writesBack ? "При выходе по Esc программа переписывает файл данных: записи идут "
                                            "группами по ключу в порядке его первого появления."_cp
                                          : "Программа не изменяет файл данных: ее изменения действуют до конца "
                                            "работы."_cp));

  w.heading("Меню"_cp);
  std::vector<std::string> menu = h.menu.empty() ? drawnMenu(cfg) : h.menu;
  if (!menu.empty()) w.asIs(menu);
  std::string keys;
  for (const MenuItem& item : cfg.items) keys += (keys.empty() ? "" : ", ") + keyName(item.key);
  w.paragraphs("Пункт выбирается одной клавишей ("_cp + keys + "), без Enter; Esc в меню завершает работу."_cp);

  w.heading("Клавиши"_cp);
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
      "Ctrl-C, закрытие терминала и сигнал TERM завершают работу по порядку, как Esc."_cp,
  });

  w.heading("Файлы"_cp);
  std::vector<std::string> files = {
      "rezult.rez - копия всех таблиц и сообщений работы; очищается при каждом запуске."_cp,
      "*.typ, tmp.typ - рабочие файлы групп на время работы; при выходе удаляются. Эти имена и rezult.rez "
      "не принимаются как имя файла данных."_cp,
  };
  files.insert(files.end(), h.files.begin(), h.files.end());
  w.items(files);

  w.heading("Сценарный режим"_cp);
  w.paragraphs(
      "Если стандартный ввод - не терминал, программа берет клавиши из него как байты UTF-8 (конец строки - "
      "Enter, байт 27 - Esc, байты 127 и 8 - Backspace) и при каждом ожидании клавиши пишет экран простым "
      "текстом на стандартный вывод, после строки \"=== screen ===\". Конец ввода завершает работу, как Esc."_cp);
  if (!h.example.empty()) w.asIs({h.example});
  return w.text();
}

int runShell(const ShellConfig& cfg, int argc, char** argv) {
  if (argc <= 1) return runShell(cfg);
  std::string program = cfg.help.program;
  if (program.empty()) {
    const char* a0 = argv[0] ? argv[0] : "";
    const char* slash = std::strrchr(a0, '/');
    program = slash ? slash + 1 : a0;
  }
  std::string arg = argv[1];
  std::string text;
  int status = 0;
  FILE* to = stdout;
  if (argc == 2 && arg == "--help") {
    text = helpText(cfg, program);
  } else if (argc == 2 && arg == "--version") {
    text = program + " (recsuite) " SUITE_VERSION "\n";
  } else {
    if (arg == "--help" || arg == "--version") arg = argv[2];
    text = program + ": лишний аргумент '"_cp + arg + "': имя файла данных вводится в самой программе; "_cp +
           "см. "_cp + program + " --help\n";
    status = 2;
    to = stderr;
  }
  std::string out = inLocaleEncoding(text);
  bool written = std::fwrite(out.data(), 1, out.size(), to) == out.size();
  if (std::fflush(to) != 0 || !written) return status ? status : 1;
  return status;
}

}  // namespace kit
