/*
 * Checks a layout's round trip in this process, and runs the whole program as a child in a scratch
 * directory to judge what it leaves behind. A run goes from files and keys written out, through
 * the spawn and a timed wait, to checks on the exit, the directory and the data file. Each check
 * goes through require, which aborts at the first failure, so later steps may rely on the earlier
 * ones. The private copy of the program is shared by all runs of the process.
 */
#include "cp.h"
#include "fuzz.h"
#include "cp866.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

// Counters libFuzzer reads besides its own coverage: the whole-program
// targets run the program in another process, whose coverage it cannot see,
// so the screens a run showed stand in for it.
__attribute__((used, section("__libfuzzer_extra_counters"))) static uint8_t g_counters[1 << 14];

namespace fuzz {

namespace {
// A private copy of the program: a rebuild during a campaign must not change
// (or, while it is being linked, break) the binary under test. It goes at
// the end of the campaign, whether that is a normal end or a failed check.
std::string g_privateExe;
void removePrivateExe() {
  if (!g_privateExe.empty()) unlink(g_privateExe.c_str());
}
}  // namespace

// A failed check leaves the run's directory (the keys, the screens, the
// errors and the files) where it was, for a look at what happened.
void require(bool ok, const char* what, const std::string& detail) {
  if (ok) return;
  std::fprintf(stderr, "\n*** fuzz check failed: %s\n%s\n", what, detail.c_str());
  std::fflush(stderr);
  // abort does not run atexit handlers, so the copy has to be unlinked here as well.
  removePrivateExe();
  std::abort();
}

void feature(uint64_t hash) {
  uint8_t& c = g_counters[hash % sizeof g_counters];
  // Stops at 255: a wrap to 0 would make a screen seen 256 times look unseen.
  if (c < 255) ++c;
}

long lineCount(std::string_view bytes) {
  long n = 0;
  for (char c : bytes)
    if (c == '\n') ++n;
  // Counts the unended tail: "a\nb" has one line end and gives 2, while "a\n" stays at 1.
  if (!bytes.empty() && bytes.back() != '\n') ++n;
  return n;
}

namespace {

// Escapes control bytes for a report; bytes from 128 up pass unchanged. The limit counts input
// bytes, so the escaped text can be longer than max.
std::string printable(std::string_view s, std::size_t max = 2000) {
  std::string out;
  for (unsigned char c : s.substr(0, max)) {
    if (c == '\n') out += "\\n\n";
    else if (c == '\r') out += "\\r";
    else if (c < 32 || c == 127) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      out += b;
    } else out += char(c);
  }
  if (s.size() > max) out += "...";
  return out;
}

// In blocks, not a character at a time: it copies the program's binary too.
std::string readFile(const fs::path& p) {
  // A file that cannot be opened reads as empty. runProgram relies on this for a missing
  // rezult.rez, while privateCopy takes empty as a failure.
  std::ifstream f(p, std::ios::binary);
  std::ostringstream bytes;
  if (f) bytes << f.rdbuf();
  return bytes.str();
}

void writeFile(const fs::path& p, std::string_view bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  require(bool(f), "cannot write a file of the run", p.string());
}

// The runs' directories go on tmpfs where there is one.
fs::path tmpRoot() {
  if (const char* t = std::getenv("FUZZ_TMP")) return t;
  if (fs::is_directory("/dev/shm")) return "/dev/shm";
  return fs::temp_directory_path();
}

int timeoutSeconds() {
  const char* t = std::getenv("FUZZ_TIMEOUT");
  return t ? std::atoi(t) : 20;
}

// Copies on the first call only; later calls return that same copy whatever exe they pass.
const std::string& privateCopy(const std::string& exe) {
  if (g_privateExe.empty()) {
    std::string tmpl = (tmpRoot() / "suite-fuzz-exe-XXXXXX").string();
    int fd = mkstemp(tmpl.data());
    require(fd >= 0, "cannot copy the program", tmpl);
    // mkstemp serves to reserve the name. Its descriptor is closed because a file still open for
    // writing cannot be executed.
    close(fd);
    std::string bytes = readFile(exe);
    require(!bytes.empty(), "cannot read the program", exe);
    writeFile(tmpl, bytes);
    // mkstemp makes the file without execute permission, which the spawn needs.
    fs::permissions(tmpl, fs::perms::owner_all);
    g_privateExe = tmpl;
    std::atexit(removePrivateExe);
  }
  return g_privateExe;
}

}  // namespace

// Takes the whole file's text, not a line at a time: the encoding is chosen once for everything
// scanned.
std::string asWrittenBack(std::string lines) {
  kit::Utf8Scan scan;
  scan.feed(lines.data(), lines.size());
  if (scan.readAsUtf8(std::string_view(lines).substr(0, 3))) kit::recodeToUtf8(lines, 0);
  return lines;
}

void checkRoundTrip(const Reader& read, const Writer& write, std::string_view text) {
  Reading first = read(text);
  if (first.bad)
    require(first.badLine >= 1 && first.badLine <= lineCount(text), "the reported line is not in the text",
            "line " + std::to_string(first.badLine) + " of " + std::to_string(lineCount(text)) + ":\n" +
                printable(text));
  // A fault does not end the check: the records read before it are still in first.records and go
  // through the round trip.
  if (!write) return;
  std::string back;
  for (const std::string& r : first.records) back += write(r) + "\r\n";
  back = asWrittenBack(back);
  Reading again = read(back);
  require(!again.bad, "the written lines do not read back",
          "line " + std::to_string(again.badLine) + " of:\n" + printable(back) + "\nfrom:\n" + printable(text));
  require(again.records.size() == first.records.size(), "the written lines read back as another number of records",
          printable(back));
  for (std::size_t i = 0; i < first.records.size(); ++i)
    require(again.records[i] == first.records[i], "a record reads back different from its written line",
            "record " + std::to_string(i + 1) + " of:\n" + printable(back) + "\nfrom:\n" + printable(text));
}

std::vector<long> stopLines(const std::string& text, const std::string& kind) {
  // Both parts are converted by _cp because the searched text is in code page 866, not in this
  // source's encoding.
  const std::string head = "Ошибка в строке "_cp, tail = " файла "_cp + kind;
  std::vector<long> lines;
  for (std::size_t p = text.find(head); p != std::string::npos; p = text.find(head, p + 1)) {
    std::size_t q = p + head.size();
    long n = 0;
    std::size_t digits = 0;
    // Builds the number digit by digit: "12" gives 1, then 1 * 10 + 2 = 12. Eighteen digits fit a
    // 64-bit long; a longer number leaves a digit where the tail should start, so the note is not
    // taken.
    while (q < text.size() && text[q] >= '0' && text[q] <= '9' && digits < 18) {
      n = n * 10 + (text[q++] - '0');
      ++digits;
    }
    if (digits > 0 && text.compare(q, tail.size(), tail) == 0) lines.push_back(n);
  }
  return lines;
}

Outcome runProgram(const Program& p, const std::string& keys,
                   const std::vector<std::pair<std::string, std::string>>& extra) {
  std::string tmpl = (tmpRoot() / "suite-fuzz-XXXXXX").string();
  require(mkdtemp(tmpl.data()) != nullptr, "cannot make the run's directory", tmpl);
  // The keys and the captured output stay in base, outside w, so the check for unexpected files
  // does not meet them.
  const fs::path base = tmpl, work = base / "w";
  fs::create_directory(work);
  // The examples, read once (copy_file gives up on EINTR, and libFuzzer's
  // timers interrupt).
  static const std::vector<std::pair<std::string, std::string>> examples = [&] {
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& e : fs::directory_iterator(p.examples))
      if (e.is_regular_file()) all.emplace_back(e.path().filename().string(), readFile(e.path()));
    return all;
  }();
  for (const auto& [name, bytes] : examples) writeFile(work / name, bytes);
  // Written after the examples, so an extra file replaces an example of the same name; the listing
  // below then counts both as expected.
  for (const auto& [name, bytes] : extra) writeFile(work / name, bytes);
  std::set<std::string> before;
  for (const auto& e : fs::directory_iterator(work)) before.insert(e.path().filename().string());
  const std::string dataBefore = readFile(work / p.dataFile);
  writeFile(base / "keys", (p.typesName ? p.dataFile + "\n" : std::string()) + keys);

  // posix_spawn (a vfork): a fork would copy the fuzzer's large memory map at every run.
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child performs these actions in the order added. The change of directory comes first, so
  // the paths used after it, and with them FUZZ_TMP, must be absolute.
  posix_spawn_file_actions_addchdir_np(&fa, work.c_str());
  posix_spawn_file_actions_addopen(&fa, 0, (base / "keys").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, (base / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&fa, 2, (base / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t at;
  posix_spawnattr_init(&at);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  // Ignored signals and the blocked mask survive an exec; without these settings the program would
  // inherit the fuzzer's.
  posix_spawnattr_setsigdefault(&at, &all);
  posix_spawnattr_setsigmask(&at, &none);
  posix_spawnattr_setflags(&at, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  // A sanitizer report must not pass for the program's own status 1.
  std::vector<std::string> env = {"ASAN_OPTIONS=exitcode=86:detect_leaks=1:abort_on_error=0",
                                  "UBSAN_OPTIONS=exitcode=87:halt_on_error=1:print_stacktrace=1", "LANG=C.UTF-8",
                                  "PATH=/usr/bin:/bin"};
  // Holds pointers into env's strings, so env must stay unchanged until the spawn. The child sees
  // these variables alone, not the fuzzer's environment.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = privateCopy(p.binary);
  char* argv[] = {exe.data(), nullptr};
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, exe.c_str(), &fa, &at, argv, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&at);
  require(spawned == 0, "the program cannot be started", exe + ": " + std::strerror(spawned));
  const std::time_t deadline = std::time(nullptr) + timeoutSeconds();
  int st = 0;
  bool hung = false;
  // The nap doubles from 100 microseconds up to 6400 and stays there, so short runs are noticed
  // quickly and long ones cost little polling.
  for (useconds_t nap = 100;;) {
    pid_t w = waitpid(pid, &st, WNOHANG);
    if (w == pid) break;
    // Whole seconds with a strict comparison: a limit of 20 lets a run last between 20 and 21
    // seconds.
    if (std::time(nullptr) > deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child, which would otherwise remain as a zombie.
      waitpid(pid, &st, 0);
      hung = true;
      break;
    }
    usleep(nap);
    if (nap < 5000) nap *= 2;
  }
  Outcome o;
  o.screens = readFile(base / "out");
  const std::string errors = readFile(base / "err");
  const std::string keysShown = "keys: " + printable(readFile(base / "keys"), 600);
  // Checked before the signal test, since the SIGKILL sent above would otherwise be reported as
  // the program's own end.
  require(!hung, "the program did not end", keysShown + "\nlast output:\n" +
                                                 printable(o.screens.substr(o.screens.size() > 3000 ? o.screens.size() - 3000 : 0)));
  require(WIFEXITED(st), "the program ended by a signal",
          "signal " + std::to_string(WIFSIGNALED(st) ? WTERMSIG(st) : 0) + "\n" + keysShown + "\n" + errors);
  int status = WEXITSTATUS(st);
  // Searched before the status test, so a report is shown as one and not as a bare 86 or 87.
  require(errors.find("Sanitizer") == std::string::npos && errors.find("runtime error") == std::string::npos,
          "a sanitizer report", keysShown + "\n" + errors);
  require(status == 0 || status == 1, "an exit status other than 0 or 1",
          std::to_string(status) + "\n" + keysShown + "\n" + errors);

  std::string unexpected;
  for (const auto& e : fs::directory_iterator(work)) {
    std::string name = e.path().filename().string();
    if (!before.count(name) && name != "rezult.rez") unexpected += name + " ";
  }
  require(unexpected.empty(), "files left in the directory", unexpected + "\n" + keysShown);
  // symlink_status looks at the entry itself, so a link whose target is missing still counts as
  // present.
  for (const std::string& name : before)
    require(fs::exists(fs::symlink_status(work / name)), "a file of the directory is gone", name + "\n" + keysShown);

  const std::string data = readFile(work / p.dataFile);
  require(p.writesBack || data == dataBefore, "a data file that is never written has changed", keysShown);
  // Only a changed file is held to the exact form the writer gives; an untouched example may be
  // laid out differently.
  if (data != dataBefore) {
    Reading r = p.read(data);
    require(!r.bad, "the data file written back does not load",
            "line " + std::to_string(r.badLine) + ":\n" + printable(data) + "\n" + keysShown);
    std::string lines;
    for (const std::string& rec : r.records) lines += p.write(rec) + "\r\n";
    lines = asWrittenBack(lines);
    require(lines == data, "the data file is not its records' lines", printable(data) + "\n" + keysShown);
  }
  o.result = readFile(work / "rezult.rez");
  std::error_code ec;
  // Reached only when every check has passed; the error code keeps a failed removal from throwing.
  fs::remove_all(base, ec);
  return o;
}

}  // namespace fuzz
