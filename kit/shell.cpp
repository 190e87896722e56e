#include "cp.h"
#include "shell.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "cp866.h"
#include "failure.h"
#include "frontends.h"
#include "lock.h"
#include "openfailure.h"
#include "workfiles.h"

namespace kit {

std::string FIDS;
const char* const FRP = kResultFile;
TextOut outRes;

std::string fsName(const std::string& typed) { return cp866ToUtf8(typed); }

void shap(const std::vector<const char*>& rows) {
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    outRes << rows[i] << '\n';
    std::cout << rows[i] << '\n';
  }
  outRes.flush();
}

void toScreenThenResult(const std::string& s) {
  outScr << s;
  outScr.flush();
  outRes << s;
  outRes.flush();
}

void toResultThenScreen(const std::string& s) {
  outRes << s;
  outRes.flush();
  outScr << s;
  outScr.flush();
}

namespace {

// Held from the start of the run to the end of the process.
DirLocks g_locks;

void restoreScreen() {
  window(1, 1, 80, 25);
  textbackground(0);
  textcolor(7);
  clrscr();
}

// Words for the terminal when there is no screen yet.
void sayOnTerminal(const std::string& cp866) {
  std::string text = cp866ToUtf8(cp866);
  if (!text.empty() && text.back() != '\n') text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// One run of a program, from the data file name to the end.
class Run {
 public:
  explicit Run(const ShellConfig& c) : cfg_(c), store_(*c.store) {}
  int main();

 private:
  bool askDataFileName();
  bool lockDataFolders();
  bool openResult();
  void reopenResult();
  void closeResult();
  void checkResult();
  void menu();
  bool writeBack(std::string& why);
  bool leaveByEsc();
  void leaveAtEnd();
  bool askHowToLeave(const std::string& head);
  bool writeSave(bool interactive);
  // Words for the end of the run: on the last screen, and on the terminal
  // once the screen is gone.
  void note(const std::string& text) { words_ += text + "\n"; }
  void finish() {
    restoreScreen();
    if (!words_.empty()) {
      cputs(words_);
      afterwordCp866(words_);
    }
    consoleEnd();
  }
  std::string saveName() const { return FIDS + kSaveSuffix; }

  const ShellConfig& cfg_;
  StoreBase& store_;
  LoadOutcome outcome_;
  std::string data_;  // the data file's name in the file system
  dev_t resultDev_ = 0;
  ino_t resultIno_ = 0;
  bool resultFailureSaid_ = false;
  int writeFailures_ = 0;
  bool keepFiles_ = false;
  int status_ = 0;
  std::string words_;
};

// Asks for the data file name; false when the user chose to leave.
bool Run::askDataFileName() {
  for (;;) {
    std::string name;
    if (cfg_.entry == NameEntry::Fixed) {
      name = cfg_.fixedName;
    } else {
      // Esc while the name is typed leaves at once, as an empty line does
      // where the name is read as a line.
      std::optional<std::string> typed =
          cfg_.entry == NameEntry::Line ? Cin.lineOrEsc(cfg_.nameLimit) : Cin.wordOrEsc(cfg_.nameLimit);
      if (!typed || (cfg_.entry == NameEntry::Line && typed->empty())) return false;
      name = *typed;
    }
    std::string clash = workingFileClash(fsName(name));
    if (clash.empty()) {
      FIDS = name;
      return true;
    }
    if (clash == baseOf(fsName(name)))
      cputs("\n\n  Файл "_cp + name + " - рабочий файл программы, он не может быть файлом данных."_cp);
    else
      cputs("\n\n  Файл "_cp + name + " - это рабочий файл программы "_cp + utf8ToCp866(clash) +
            " (ссылка на него или другое его имя), он не может быть файлом данных."_cp);
    if (cfg_.entry == NameEntry::Fixed) {
      getch();
      return false;
    }
    cputs(cfg_.title[cfg_.promptAt < 0 ? cfg_.title.size() - 1 : std::size_t(cfg_.promptAt)]);
  }
}

// One run per data file: the folder of the data file, and the folder of the
// file a link names, are held like the working folder.
bool Run::lockDataFolders() {
  for (const std::string& folder : {folderOf(data_), folderOf(linkTarget(data_))}) {
    int err = 0;
    DirLocks::Result r = g_locks.take(folder, err);
    if (r == DirLocks::Taken) continue;
    if (r == DirLocks::Failed && (err == ENOENT || err == ENOTDIR)) continue;  // no such file: the load says so
    std::string text =
        r == DirLocks::Busy
            ? "С папкой файла данных "_cp + FIDS +
                  " уже работает другая программа комплекса\n(или ещё один запуск этой).\n"
                  "Два запуска с одним файлом данных потеряли бы изменения одного из них.\n"
                  "Завершите ту программу и запустите эту снова."_cp
            : "Не удается занять папку файла данных "_cp + FIDS + ": "_cp + errorText(err) + "."_cp;
    note(text);
    sayFailure(text);
    return false;
  }
  return true;
}

bool Run::openResult() {
  int err = 0;
  int fd = openResultFile(FRP, false, resultDev_, resultIno_, err);
  if (fd < 0) {
    std::string text = std::string("Не удается создать файл "_cp) + FRP + ": "_cp + errorText(err) + "."_cp;
    note(text);
    sayFailure(text);
    return false;
  }
  outRes.attach(fd);
  return true;
}

// After a write-back that failed the run goes on: the result file is the
// same file, continued.
void Run::reopenResult() {
  int err = 0;
  int fd = openResultFile(FRP, true, resultDev_, resultIno_, err);
  if (fd < 0) {
    status_ = 1;
    resultFailureSaid_ = true;
    sayFailure(std::string("Не удается снова открыть файл "_cp) + FRP + ": "_cp + errorText(err) +
               ".\nТаблицы и сообщения дальше в него не попадут."_cp);
    return;
  }
  outRes.attach(fd);
}

void Run::checkResult() {
  outRes.writeOut();  // what the item wrote, in the file (or its failure known) now
  if (outRes.error() == 0 || resultFailureSaid_) return;
  resultFailureSaid_ = true;
  status_ = 1;
  sayFailure(std::string("Не удается записать файл "_cp) + FRP + ": "_cp + errorText(outRes.error()) +
             ".\nТаблицы и сообщения дальше в него не попадут; данных это не касается."_cp);
}

void Run::closeResult() {
  int err = outRes.error();
  if (outRes.close() || resultFailureSaid_) return;
  resultFailureSaid_ = true;
  status_ = 1;
  note(std::string("Файл "_cp) + FRP + " записан не полностью: "_cp + errorText(err ? err : outRes.error()) + "."_cp);
}

void Run::menu() {
  for (;;) {
    clrscr();
    cfg_.drawMenu();
    int key = getch();
    if (key == kEsc) {
      if (leaveByEsc()) return;
      continue;
    }
    for (const MenuItem& item : cfg_.items) {
      if (item.key != key) continue;
      if (item.clearBefore) clrscr();
      item.run();
      if (item.pause) getch();
      checkResult();
      break;
    }
  }
}

// The records of the run under the data file's name with ".save" appended,
// in the data file's layout, when the data file itself cannot be replaced.
bool Run::writeSave(bool interactive) {
  std::vector<std::string> unread;
  Replacement r = replaceFile(
      fsName(saveName()), [&](int fd, int& err) { return store_.saveLines(fd, err, unread); }, false);
  if (!r.done && r.oldKept) {
    std::string text = "Не удалось записать файл "_cp + saveName() + ": "_cp + r.error + "."_cp;
    if (interactive)
      sayFailure(text);
    else
      note(text);
    return false;
  }
  std::string text = "Записи этого запуска сохранены в файле "_cp + saveName() + " (в формате файла данных);\nфайл данных "_cp +
                     FIDS + " не заменён."_cp;
  if (!r.done) text += "\n"_cp + r.error + "."_cp;
  if (!unread.empty()) {
    std::string names;
    for (const std::string& n : unread) names += (names.empty() ? "" : ", ") + utf8ToCp866(n);
    text += "\nНе удалось прочитать рабочие файлы "_cp + names + ": их записей (от места ошибки) в нём нет."_cp;
  }
  note(text);
  return true;
}

// The question after a second failure, or when the data file must not be
// replaced: true to leave, false back to the menu.
bool Run::askHowToLeave(const std::string& head) {
  for (;;) {
    clrscr();
    cputs(head + "\n\n  y - выйти, не заменяя файл данных (изменения этого запуска будут потеряны)\n"
                 "  s - записать все записи в файл "_cp +
          saveName() + " и выйти\n  n - вернуться в меню\n"_cp);
    int k = getch();
    if (k == 'y') {
      note("Файл данных "_cp + FIDS + " не заменён; изменения этого запуска не сохранены."_cp);
      return true;
    }
    if (k == 'n') {
      reopenResult();
      return false;
    }
    if (k == 's' && writeSave(true)) return true;
  }
}

// The write-back at the end of the run. True when nothing of the run is
// left to keep: the data file was written, or the run changed nothing (what
// applies is noted). False, with the reason, when the run's changes are in
// the group files only.
bool Run::writeBack(std::string& why) {
  if (store_.damaged() || outcome_.badLine) {
    status_ = 1;
    why = store_.damaged() ? "рабочие файлы программы повреждены"_cp
                           : "он прочитан не полностью (ошибка в строке "_cp + std::to_string(outcome_.badLine) + ")";
    if (store_.changed()) return false;
    note("Файл данных "_cp + FIDS + " не перезаписан:\n"_cp + why + ".");
    return true;
  }
  why = whyReadOnly(data_);
  if (!why.empty() && !store_.changed()) return true;  // nothing of the run to write
  if (why.empty()) {
    Replacement r = replaceFile(data_, [&](int fd, int& err) { return store_.writeLines(fd, err); });
    if (r.done) return true;
    if (!r.oldKept) {  // the new file is there, only the folder's entry may not be on the disk yet
      status_ = 1;
      note("Файл данных "_cp + FIDS + " записан, но: "_cp + r.error + ".");
      return true;
    }
    why = r.error;
  }
  status_ = 1;
  if (store_.changed()) return false;
  note("Не удалось записать файл данных "_cp + FIDS + ": "_cp + why +
       ".\nФайл данных оставлен без изменений; записи в этом запуске не менялись."_cp);
  return true;
}

// Esc in the menu: true when the run is to end.
bool Run::leaveByEsc() {
  closeResult();
  if (!cfg_.writesBack) {
    if (store_.damaged()) status_ = 1;
    return true;
  }
  std::string why;
  if (writeBack(why)) return true;
  if (store_.damaged() || outcome_.badLine)  // no use trying again
    return askHowToLeave("Файл данных "_cp + FIDS + " не перезаписан:\n"_cp + why + ".");
  if (++writeFailures_ == 1) {
    sayFailure("Не удалось записать файл данных "_cp + FIDS + ": "_cp + why +
               ".\nФайл данных оставлен без изменений, записи этого запуска - в рабочих файлах.\n"
               "Освободите место на диске или исправьте права доступа и снова нажмите Esc."_cp);
    reopenResult();
    return false;
  }
  return askHowToLeave("Файл данных "_cp + FIDS + " снова не записан: "_cp + why + ".");
}

// The end of the input or a signal, after the load: the run ends as by Esc,
// with nobody left to ask; what cannot go into the data file goes into the
// ".save" file.
void Run::leaveAtEnd() {
  closeResult();
  if (!cfg_.writesBack) {
    if (store_.damaged()) status_ = 1;
    return;
  }
  std::string why;
  if (writeBack(why)) return;
  note("Файл данных "_cp + FIDS + " не записан: "_cp + why + ".");
  if (writeSave(false)) return;
  keepFiles_ = true;
  std::string names;
  for (const std::string& n : store_.fileNames()) names += (names.empty() ? "" : ", ") + utf8ToCp866(n);
  note("Записи этого запуска остались только в рабочих файлах программы:\n"_cp + names +
       ".\nОни не удалены, но следующий запуск программы в этой папке заменит их."_cp);
}

int Run::main() {
  // One run per folder, before anything is touched: every program of the
  // suite keeps "rezult.rez", "tmp.typ" and its group files under the same
  // kinds of names in the working folder.
  int err = 0;
  DirLocks::Result locked = g_locks.take(".", err);
  if (locked != DirLocks::Taken) {
    sayOnTerminal(locked == DirLocks::Busy
                      ? "В этой папке уже работает программа комплекса (или ещё один запуск этой).\n"
                        "Два запуска в одной папке испортили бы рабочие файлы и данные друг друга.\n"
                        "Завершите ту программу и запустите эту снова."_cp
                      : "Не удается занять рабочую папку: "_cp + errorText(err) + "."_cp);
    return 1;
  }

  consoleStart();
  int signal = 0;
  bool loaded = false;
  try {
    textbackground(cfg_.background);
    textcolor(cfg_.foreground);
    clrscr();
    for (const std::string& t : cfg_.title) cputs(t);
    if (!askDataFileName()) {
      finish();
      return 0;
    }
    data_ = fsName(FIDS);
    if (!lockDataFolders() || !openResult()) {
      finish();
      return 1;
    }
    outcome_ = store_.load(data_, false);
    store_.markUnchanged();
    if (!outcome_.opened) {
      if (cfg_.clearBeforeFailure) clrscr();
      cputs(cfg_.loadFailure);
      try {
        getch();
      } catch (const InputEnded&) {
      }
      outRes.close();
      bool notRegular = false;
      int why = whyNotOpened(data_, notRegular);
      afterwordCp866(openFailureLine(program_invocation_short_name, FIDS, data_, why, notRegular, cfg_.help.data.layout));
      consoleEnd();
      return 1;
    }
    if (outcome_.failed) {
      // Said by the store; the data file was only read.
      note("Файл данных "_cp + FIDS + " не изменён: рабочие файлы программы не удалось создать или записать."_cp);
      outRes.close();
      store_.removeFiles();
      finish();
      return 1;
    }
    loaded = true;
    if (outcome_.badLine) {
      status_ = 1;
      cputs("\n\nОшибка в строке "_cp + std::to_string(outcome_.badLine) +
            " файла данных: загрузка прервана, прочитано записей: "_cp + std::to_string(outcome_.count) + ".\n" +
            outcome_.badText + (cfg_.writesBack ? "Файл данных не будет перезаписан при выходе.\n"_cp : "") + "Нажмите любую клавишу..."_cp);
      getch();
    } else if (cfg_.writesBack) {
      std::string why = whyReadOnly(data_);
      if (!why.empty()) {
        cputs("\n\nФайл данных "_cp + FIDS + " нельзя заменить: "_cp + why +
              ".\nИзменения этого запуска в него не попадут; при выходе их можно будет сохранить\nв файл "_cp +
              saveName() + ".\nНажмите любую клавишу..."_cp);
        getch();
      }
    }
    if (cfg_.afterLoad) cfg_.afterLoad();
    menu();
  } catch (const InputEnded& e) {
    signal = e.signal;
    if (!loaded) {
      outRes.close();
      store_.removeFiles();  // a load cut short leaves no group file
      finish();
      if (store_.damaged()) return 1;  // a failure was said while loading: it wins over the signal
      return signal ? 128 + signal : status_;
    }
    leaveAtEnd();
  }

  if (!keepFiles_) store_.removeFiles();
  finish();
  if (status_ == 0 && !signal) signal = pendingSignal();  // one that came during the write-back
  if (status_ == 0 && signal) status_ = 128 + signal;
  return status_;
}

}  // namespace

int runShell(const ShellConfig& cfg) { return Run(cfg).main(); }

}  // namespace kit
