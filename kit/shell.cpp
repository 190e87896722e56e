#include "cp.h"
#include "shell.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>

#include "cp866.h"
#include "failure.h"
#include "frontends.h"
#include "leaving.h"
#include "lock.h"
#include "madefiles.h"
#include "openfailure.h"
#include "sys.h"
#include "workfiles.h"
#include "typedinput.h"

namespace kit {

std::string FIDS;
const char* const FRP = kResultFile;
TextOut outRes;

std::string fsName(const std::string& typed) { return cp866ToUtf8(typed); }

std::string workingFileRefusal(const std::string& typed, const std::string& kind) {
  std::string clash = workingFileClash(fsName(typed));
  if (clash.empty()) return "";
  if (clash == baseOf(fsName(typed)))
    return "Файл "_cp + typed + " - рабочий файл программы, он не может быть файлом "_cp + kind + ".";
  return "Файл "_cp + typed + " - это рабочий файл программы "_cp + utf8ToCp866(clash) +
         " (ссылка на него или другое его имя), он не может быть файлом "_cp + kind + ".";
}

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
// The data file as the load reads it (dataSource()).
FileSource g_dataSource{std::string()};
}  // namespace

FileSource dataSource() { return g_dataSource; }

StoreReports screenReports() {
  return {[](const std::string& text) { sayFailure(text); }, &outScr, &outRes,
          [](const TextEncoding& e) { outRes.setEncoding(e); }};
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
  explicit Run(const ShellConfig& c) : cfg_(c), store_(*c.store) {
    // The store's failures are said the moment they happen, between what the
    // screen and the result file show before and after them.
    store_.reportTo(screenReports());
  }
  int main();

 private:
  bool askDataFileName();
  bool openDataFile();
  bool startMadeList();
  void sayAtStart();
  void endFiles();
  bool openResult();
  void reopenResult();
  void closeResult();
  void checkResult();
  void menu();
  Leaving& leaving();
  bool leaveByEsc();
  void leaveAtEnd();
  // Words for the end of the run: on the last screen, and on the terminal
  // once the screen is gone.
  void note(const std::string& text) { words_ += text + "\n"; }
  void finish() {
    std::string failures = takeNotedFailures();
    if (!failures.empty()) {
      status_ = 1;
      words_ += failures;
    }
    restoreScreen();
    if (!words_.empty()) {
      cputs(words_);
      afterwordCp866(words_);
    }
    consoleEnd();
  }
  // The end after a data file that cannot be opened: the program's message
  // and a key; the screen stays as it is (its message is the last word), and
  // the terminal gets the line about the file and the failures noted meanwhile.
  int cannotOpen() {
    if (cfg_.clearBeforeFailure) clrscr();
    cputs(cfg_.loadFailure);
    try {
      getch();
    } catch (const InputEnded&) {
    }
    outRes.close();
    endQuietly();
    return 1;
  }
  void endQuietly() {
    // One line naming the file, the reason and the files beside it that
    // read as this program's data file.
    bool notRegular = outcome_.openError == kNotRegular;
    int why = notRegular ? 0 : outcome_.openError;
    std::string words =
        openFailureLine(program_invocation_short_name, FIDS, data_, why, notRegular, cfg_.help.data.layout);
    if (!words.empty() && words.back() != '\n') words += '\n';
    words += takeNotedFailures();
    afterwordCp866(words);
    consoleEnd();
  }
  std::string saveName() const { return FIDS + kSaveSuffix; }
  void takeLeaving() {
    if (!leaving_) return;
    if (leaving_->failed()) status_ = 1;
    keepFiles_ = leaving_->keepFiles();
    unread_ = leaving_->unread();
  }

  const ShellConfig& cfg_;
  StoreBase& store_;
  LoadOutcome outcome_;
  std::string data_;  // the data file's name in the file system
  DataFile dataFile_;
  std::unique_ptr<Leaving> leaving_;  // made at the first leave
  std::vector<std::string> unread_;  // group files the write-back could not read
  dev_t resultDev_ = 0;
  ino_t resultIno_ = 0;
  bool resultFailureSaid_ = false;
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
    std::string refusal = workingFileRefusal(name, "данных"_cp);
    if (refusal.empty()) {
      FIDS = name;
      return true;
    }
    cputs("\n\n  " + refusal);
    if (cfg_.entry == NameEntry::Fixed) {
      getch();
      return false;
    }
    cputs(cfg_.title[cfg_.promptAt < 0 ? cfg_.title.size() - 1 : std::size_t(cfg_.promptAt)]);
  }
}

// One run per data file: the folder of the data file's name, the folder of
// the file it names, and the file itself are held for the whole run.
bool Run::openDataFile() {
  int err = 0;
  DataFile::Opened r = dataFile_.open(data_, g_locks, err);
  if (r == DataFile::Opened::Ok || r == DataFile::Opened::CannotOpen) {
    outcome_.openError = err;
    return true;
  }
  std::string text;
  if (r == DataFile::Opened::FolderBusy)
    text = "С папкой файла данных "_cp + FIDS +
           " уже работает другая программа комплекса\n(или ещё один запуск этой).\n"
           "Два запуска с одним файлом данных потеряли бы изменения одного из них.\n"
           "Завершите ту программу и запустите эту снова."_cp;
  else if (r == DataFile::Opened::FileBusy)
    text = "С файлом данных "_cp + FIDS +
           " уже работает другая программа комплекса (под этим или другим\nего именем). "
           "Два запуска с одним файлом данных потеряли бы изменения одного из них.\n"
           "Завершите ту программу и запустите эту снова."_cp;
  else
    text = "Не удается занять файл данных "_cp + FIDS + " или его папку: "_cp + errorText(err) + "."_cp;
  note(text);
  sayFailure(text);
  return false;
}

// The list of the files this run makes, and what a run cut short left.
bool Run::startMadeList() {
  MadeFiles::Left left = madeFiles().cleanUpAfterKilledRun();
  if (!left.removed.empty()) {
    std::string names;
    for (const std::string& n : left.removed) names += (names.empty() ? "" : ", ") + n;
    note("Рабочие файлы прерванного запуска удалены: "_cp + names + "."_cp);
  }
  if (!left.failed.empty()) {
    status_ = 1;
    std::string names;
    for (const std::string& n : left.failed) names += "\n  " + n;
    std::string text = "Рабочие файлы прерванного запуска не удалось убрать:"_cp + names;
    note(text);
    if (left.listFailed) {  // its list would be taken for this run's
      sayFailure(text + "\nЗапуск прекращён."_cp);
      return false;
    }
  }
  int err = 0;
  if (!madeFiles().start(err)) {
    std::string text = std::string("Не удается создать файл "_cp) + kMadeList + ": "_cp + errorText(err) + "."_cp;
    note(text);
    sayFailure(text);
    return false;
  }
  return true;
}

// What the start found that the user must know before changing anything.
void Run::sayAtStart() {
  std::string words;
  for (const std::string& n : store_.setAside())
    note("Файл с именем рабочего файла "_cp + utf8ToCp866(n.substr(0, n.rfind(".kept-"))) +
         " сделан не программой: он переименован в "_cp + utf8ToCp866(n) + " и не тронут."_cp);
  if (cfg_.writesBack && !outcome_.badLine) {  // a file loaded in part is not written back anyway
    std::string why = dataFile_.whyReadOnly();
    if (!why.empty())
      words += "Файл данных "_cp + FIDS + " нельзя заменить: "_cp + why +
               ".\nИзменения этого запуска в него не попадут; при выходе их можно будет сохранить\nв файл "_cp +
               saveName() + ".\n"_cp;
    if (unsigned long n = dataFile_.otherNames())
      words += "У файла данных "_cp + FIDS + " есть другие имена (жёсткие ссылки: "_cp + std::to_string(n) +
               "). При выходе файл\nзаписывается заново под этим именем; под другими именами останутся старые записи.\n"_cp;
  }
  if (cfg_.writesBack) {
    struct stat st;
    bool saveThere = sys::lstat(fsName(saveName()).c_str(), &st) == 0;
    if (!saveThere && errno != ENOENT) sys::unreturnedFailure(fsName(saveName()), errno);
    if (saveThere)
      words += "Есть файл "_cp + saveName() +
               " от прежнего запуска; он не будет заменён: если записи придется\nсохранять, они попадут в файл рядом с ним ("_cp +
               saveName() + ".1, ...).\n"_cp;
  }
  if (words.empty()) return;
  cputs("\n\n" + words + "Нажмите любую клавишу..."_cp);
  getch();
}

// The group files at the end: those that could not be read, or that hold
// the run's only copy of its records, are kept under names no run removes;
// the others are removed. Every failure is said.
void Run::endFiles() {
  std::vector<std::string> keep = keepFiles_ ? store_.fileNames() : unread_;
  std::vector<std::string> failed;
  if (!keep.empty()) {
    std::vector<std::string> kept = store_.keepFiles(keep, failed);
    if (!kept.empty()) {
      status_ = 1;
      std::string names;
      for (const std::string& n : kept) names += (names.empty() ? "" : ", ") + utf8ToCp866(n);
      note("Рабочие файлы с записями этого запуска сохранены под именами, которые программа не удаляет:\n"_cp + names +
           "."_cp);
    }
  }
  std::size_t keptFailed = failed.size();  // these hold records: never to be removed by a later run
  for (const std::string& f : store_.removeFiles()) failed.push_back(f);
  // The list stays, so that the next run in the folder removes what is left,
  // unless it would name a file that holds records.
  bool leftSome = failed.size() > keptFailed && keptFailed == 0;
  int err = 0;
  if (!madeFiles().finish(err, leftSome)) failed.push_back(std::string(kMadeList) + ": " + errorText(err));
  dataFile_.close();
  g_locks.releaseAll();  // the run is over: its failures (a close) are said below
  if (failed.empty()) return;
  status_ = 1;
  std::string names;
  for (const std::string& n : failed) names += "\n  " + n;
  note("Не удалось удалить рабочие файлы:"_cp + names +
       (leftSome ? "\nСледующий запуск программы в этой папке удалит их."_cp : ""));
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

Leaving& Run::leaving() {
  if (!leaving_)
    leaving_ = std::make_unique<Leaving>(Leaving::Setup{&store_, &dataFile_, FIDS, outcome_.badLine, cfg_.writesBack,
                                                        [this](const std::string& text) { note(text); },
                                                        [this] { reopenResult(); }});
  return *leaving_;
}

// Esc in the menu: true when the run is to end.
bool Run::leaveByEsc() {
  closeResult();
  bool done = leaving().byEsc();
  takeLeaving();
  return done;
}

// The end of the input or a signal, after the load: the run ends as by Esc,
// with nobody left to ask.
void Run::leaveAtEnd() {
  closeResult();
  leaving().atEnd();
  takeLeaving();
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
      return runFailed() ? 1 : 0;
    }
    data_ = fsName(FIDS);
    if (!openDataFile() || !openResult()) {
      finish();
      return 1;
    }
    if (outcome_.openError != 0) return cannotOpen();  // missing, unreadable, or no regular file: nothing is read or made
    if (!startMadeList()) {
      outRes.close();
      finish();
      return 1;
    }
    g_dataSource = dataFile_.source();
    if (cfg_.load) outcome_ = cfg_.load(g_dataSource, 0);
    else if (cfg_.loadData) outcome_ = cfg_.loadData();
    else outcome_ = store_.load(g_dataSource, false);
    store_.markUnchanged();
    if (!outcome_.opened) {
      endFiles();
      return cannotOpen();
    }
    if (outcome_.failed) {
      // Said by the store; the data file was only read.
      note("Файл данных "_cp + FIDS + " не изменён: рабочие файлы программы не удалось создать или записать."_cp);
      outRes.close();
      endFiles();
      finish();
      return 1;
    }
    loaded = true;
    if (outcome_.badLine) {
      status_ = 1;
      cputs("\n\nОшибка в строке "_cp + std::to_string(outcome_.badLine) +
            " файла данных: загрузка прервана, прочитано записей: "_cp + std::to_string(outcome_.count) + ".\n" +
            (outcome_.badReason.empty() ? outcome_.badText : outcome_.badReason) + (cfg_.writesBack ? "Файл данных не будет перезаписан при выходе.\n"_cp : "") + "Нажмите любую клавишу..."_cp);
      getch();
    }
    sayAtStart();
    if (cfg_.afterLoad) cfg_.afterLoad();
    menu();
  } catch (const InputEnded& e) {
    signal = e.signal;
    if (!loaded) {
      outRes.close();
      endFiles();  // a load cut short leaves no group file
      finish();
      if (store_.damaged()) return 1;  // a failure was said while loading: it wins over the signal
      if (signal) return 128 + signal;
      return status_;
    }
    leaveAtEnd();
  }

  endFiles();
  finish();
  if (runFailed()) status_ = 1;
  if (status_ == 0 && !signal) signal = pendingSignal();  // one that came during the write-back
  if (status_ == 0 && signal) status_ = 128 + signal;
  return status_;
}

}  // namespace

int runShell(const ShellConfig& cfg) { return Run(cfg).main(); }

}  // namespace kit
