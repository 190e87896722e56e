#include "e2e.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include <gtest/gtest.h>

#include "cp866.h"
#include "layout.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline` (0 when it has passed), for poll().
int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : int(std::min<long long>(left + 1, 60000));
}

// Waits until the child `pid` ends or `deadline` passes; true, with its
// status in `st`, when it ended. It sleeps on the process's descriptor and
// wakes as it ends; a kernel without one is asked every few milliseconds.
bool waitExit(pid_t pid, Clock::time_point deadline, int& st) {
  int fd = -1;
#ifdef SYS_pidfd_open
  fd = int(syscall(SYS_pidfd_open, pid, 0));
#endif
  bool ended = false;
  for (;;) {
    pid_t w = waitpid(pid, &st, WNOHANG);
    if (w == pid || (w < 0 && errno != EINTR)) {
      ended = w == pid;
      break;
    }
    int ms = msLeft(deadline);
    if (ms == 0) break;
    if (fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, ms);
    } else {
      usleep(useconds_t(std::min(ms, 5)) * 1000);
    }
  }
  if (fd >= 0) close(fd);
  return ended;
}

// The state of the process `pid` from /proc: 'S' while it sleeps (waits in
// a system call, as a program waiting for a key does), 'R' while it runs,
// 'Z' once it has ended; 0 when there is no such process.
char state(pid_t pid) {
  std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  std::size_t paren = stat.rfind(')');  // the name in parentheses may hold anything
  return paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : 0;
}

// Starts `exe` in `dir` with `in`, `out` and `err` as its standard input,
// output and error, and `env` set in this process's environment. It is
// spawned: a fork would copy this process's memory map, which the sanitizers
// make so large that a fork and the end of the copy cost more than many a
// run. A file size limit (RLIMIT_FSIZE `limit`, `hard` the hard one) needs
// a fork. -1 when it cannot be started.
pid_t start(const std::string& exe, const std::string& dir, int in, int out, int err,
            const std::vector<std::pair<std::string, std::string>>& env, long limit, rlim_t hard) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    bool replaced = false;
    for (const auto& [name, value] : env)
      replaced = replaced || (v.size() > name.size() && v.compare(0, name.size(), name) == 0 && v[name.size()] == '=');
    if (!replaced) vars.emplace_back(v);
  }
  for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string path = exe;
  char* argv[] = {path.data(), nullptr};
  if (limit == 0) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    posix_spawn_file_actions_adddup2(&fa, in, 0);
    posix_spawn_file_actions_adddup2(&fa, out, 1);
    posix_spawn_file_actions_adddup2(&fa, err, 2);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return failed ? -1 : pid;
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    struct rlimit rl = {rlim_t(limit), hard};
    setrlimit(RLIMIT_FSIZE, &rl);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(path.c_str(), argv, envp.data());
    _exit(127);
  }
  return pid;
}

}  // namespace

std::string tempDir() {
  std::string t = (std::filesystem::temp_directory_path() / "suite-XXXXXX").string();
  if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
  return t;
}

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string readTextFile(const std::string& path) {
  std::string raw = readFile(path), text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    bool crlf = raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n';
    if (crlf) continue;
    bool afterCr = i > 0 && raw[i - 1] == '\r';
    if ((raw[i] == '\n' && !afterCr) || raw[i] == '\r')
      ADD_FAILURE() << path << ": a line end that is not CR LF at byte " << i;
    text += raw[i];
  }
  return text;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> files(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> groupFilesLeft(const std::string& dir) {
  std::vector<std::string> left;
  for (const std::string& f : files(dir))
    if (std::filesystem::path(f).extension() == ".typ") left.push_back(f);
  return left;
}

Run run(const std::string& exe, const std::string& dir, const std::string& keys, int timeoutSeconds) {
  Options o;
  o.timeoutSeconds = timeoutSeconds;
  return run(exe, dir, keys, o);
}

Run run(const std::string& exe, const std::string& dir, const std::string& keys, const Options& opt) {
  int timeoutSeconds = opt.timeoutSeconds;
  std::string base = tempDir();
  std::string in = base + "/keys", out = base + "/out", err = base + "/err";
  writeFile(in, keys);
  int feed[2] = {-1, -1};
  if (opt.signalAfterKeys && pipe2(feed, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  Run r;
  // Every descriptor closes in the program as it starts, but for the three it is given.
  int fi = opt.signalAfterKeys ? feed[0] : open(in.c_str(), O_RDONLY | O_CLOEXEC);
  int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fi < 0 || fo < 0 || fe < 0) throw std::runtime_error("cannot open the files of a run in " + base);
  pid_t pid = start(exe, dir, fi, fo, fe, opt.env, opt.fileSizeLimit, rlim_t(opt.fileSizeLimit));
  for (int fd : {fi, fo, fe}) close(fd);
  if (pid < 0) {
    if (feed[1] >= 0) close(feed[1]);
    std::filesystem::remove_all(base);
    r.status = 127;
    r.errors = "cannot start " + exe + " in " + dir;
    return r;
  }
  if (opt.signalAfterKeys) {
    ssize_t n = write(feed[1], keys.data(), keys.size());
    (void)n;
    // The program has taken every key and waits for the next one: the
    // screen shows what it was to show, the pipe holds nothing more and the
    // program sleeps (a program still at work runs). The signal goes after
    // at most the run's timeout in any case, or at once when it has ended.
    Clock::time_point until = Clock::now() + std::chrono::seconds(timeoutSeconds);
    while (Clock::now() < until) {
      int unread = 0;
      bool shown = opt.signalWhenShown.empty() || readFile(out).find(opt.signalWhenShown) != std::string::npos;
      bool taken = ioctl(feed[1], FIONREAD, &unread) == 0 && unread == 0;
      char st = state(pid);  // after the pipe: asleep with nothing left to read
      if (st == 'Z' || st == 0 || (shown && taken && st == 'S')) break;
      usleep(10000);
    }
    kill(pid, opt.signalAfterKeys);
  }
  int st = 0;
  if (waitExit(pid, Clock::now() + std::chrono::seconds(timeoutSeconds), st)) {
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  } else {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    r.status = -1;
  }
  if (feed[1] >= 0) close(feed[1]);
  r.screens = readFile(out);
  r.errors = readFile(err);
  std::filesystem::remove_all(base);
  return r;
}

Process::Process(const std::string& exe, const std::string& dir, const Options& opt) : dir_(dir) {
  int feed[2], out[2], err[2];
  if (pipe2(feed, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  // The hard limit stays unlimited, so that the limit can be lifted again.
  pid_ = start(exe, dir, feed[0], out[1], err[1], opt.env, opt.fileSizeLimit, RLIM_INFINITY);
  close(feed[0]);
  close(out[1]);
  close(err[1]);
  if (pid_ < 0) {
    for (int fd : {feed[1], out[0], err[0]}) close(fd);
    throw std::runtime_error("cannot start " + exe + " in " + dir);
  }
  in_ = feed[1];
  reader_ = std::thread([this, o = out[0], e = err[0]] { readOutput(o, e); });
}

void Process::readOutput(int out, int err) {
  pollfd p[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  int open = 2;
  char buf[65536];
  while (open > 0) {
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(p[i].fd, buf, sizeof buf);
      if (n > 0) {
        std::lock_guard<std::mutex> lock(m_);
        (i == 0 ? out_ : err_).append(buf, std::size_t(n));
        if (i == 0) shown_.notify_all();
      } else if (n == 0 || errno != EINTR) {
        close(p[i].fd);
        p[i].fd = -1;
        --open;
      }
    }
  }
  std::lock_guard<std::mutex> lock(m_);
  ended_ = true;
  shown_.notify_all();
}

Process::~Process() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int st;
    waitpid(pid_, &st, 0);
  }
  if (in_ >= 0) close(in_);
  if (reader_.joinable()) reader_.join();
}

void Process::type(const std::string& keys) {
  std::size_t off = 0;
  while (off < keys.size()) {
    ssize_t n = write(in_, keys.data() + off, keys.size() - off);
    if (n <= 0) break;
    off += std::size_t(n);
  }
}

bool Process::waitShown(const std::string& utf8, int timeoutSeconds) {
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  std::unique_lock<std::mutex> lock(m_);
  std::size_t from = 0;  // what was searched already, less a part of the text
  return shown_.wait_until(lock, deadline, [&] {
    if (out_.find(utf8, from) != std::string::npos) return true;
    from = out_.size() < utf8.size() ? 0 : out_.size() - utf8.size() + 1;
    return ended_;  // the program has ended without showing it
  }) && out_.find(utf8, from) != std::string::npos;
}

bool Process::waitFile(const std::string& name, int timeoutSeconds) {
  std::string path = dir_ + "/" + name;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd >= 0 && inotify_add_watch(fd, dir_.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    close(fd);
    fd = -1;
  }
  bool seen = access(path.c_str(), F_OK) == 0;  // made before the watch began
  if (fd < 0) {  // no watch to be had (the user's limit of them reached): a look every 0.2 ms
    while (!seen && msLeft(deadline) > 0) {
      usleep(200);
      seen = access(path.c_str(), F_OK) == 0;
    }
    return seen;
  }
  alignas(inotify_event) char buf[4096];
  while (!seen) {
    int ms = msLeft(deadline);
    if (ms == 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) < 0 && errno != EINTR) break;
    ssize_t n = read(fd, buf, sizeof buf);
    for (ssize_t at = 0; at < n;) {
      const inotify_event* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->len > 0 && name == e->name) seen = true;  // it may be renamed again already
      at += ssize_t(sizeof(inotify_event) + e->len);
    }
  }
  close(fd);
  return seen;
}

void Process::signal(int sig) { kill(pid_, sig); }

void Process::setFileSizeLimit(long bytes) {
  struct rlimit rl = {bytes ? rlim_t(bytes) : RLIM_INFINITY, RLIM_INFINITY};
  if (prlimit(pid_, RLIMIT_FSIZE, &rl, nullptr) != 0) throw std::runtime_error("prlimit failed");
}

Run Process::collect(int st, bool ended) {
  Run r;
  if (ended) r.status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
  pid_ = -1;
  if (in_ >= 0) close(in_);
  in_ = -1;
  if (reader_.joinable()) reader_.join();  // the program's end closed its pipes
  r.screens = out_;
  r.errors = err_;
  return r;
}

Run Process::finish(int timeoutSeconds) {
  close(in_);
  in_ = -1;
  int st = 0;
  if (waitExit(pid_, Clock::now() + std::chrono::seconds(timeoutSeconds), st)) return collect(st, true);
  kill(pid_, SIGKILL);
  waitpid(pid_, &st, 0);
  return collect(st, false);
}

std::vector<std::string> screens(const Run& r) {
  std::vector<std::string> all;
  const std::string mark = "=== screen ===\n";
  std::size_t p = r.screens.find(mark);
  while (p != std::string::npos) {
    std::size_t q = r.screens.find(mark, p + mark.size());
    all.push_back(r.screens.substr(p + mark.size(), q == std::string::npos ? q : q - p - mark.size()));
    p = q;
  }
  return all;
}

std::string lastScreen(const Run& r) {
  auto all = screens(r);
  return all.empty() ? std::string() : all.back();
}

std::string cp(const char8_t* s) { return kit::utf8ToCp866(reinterpret_cast<const char*>(s)); }
std::string utf8(const std::string& s) { return kit::cp866ToUtf8(s); }

std::vector<std::string> crLfLines(const std::string& text) {
  std::vector<std::string> v;
  for (std::size_t p = 0, q; (q = text.find("\r\n", p)) != std::string::npos; p = q + 2) v.push_back(text.substr(p, q - p));
  return v;
}

std::vector<std::string> sortedLines(const std::string& text) {
  std::vector<std::string> v = crLfLines(text);
  std::sort(v.begin(), v.end());
  return v;
}

void expectSampleComesBackGrouped(const std::string& exe, const std::string& samples, const std::string& name,
                                  std::size_t lines) {
  std::string dir = tempDir();
  std::string original = readFile(samples + "/" + name);
  writeFile(dir + "/" + name, original);
  Run r = run(exe, dir, name + "\n\x1b");
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.screens.find(u8s(u8"Ошибка")), std::string::npos);
  std::string back = readFile(dir + "/" + name);
  EXPECT_NE(back, original);  // the groups are interleaved there
  EXPECT_EQ(sortedLines(back), sortedLines(original));
  EXPECT_EQ(sortedLines(original).size(), lines);
  std::filesystem::remove_all(dir);
}

namespace {

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Runs a shell command; its exit status (-1 when it did not exit).
int shell(const std::string& command) {
  int st = std::system(command.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string copyOfSamples(const std::string& samples) {
  std::string dir = tempDir();
  for (const auto& e : std::filesystem::directory_iterator(samples))
    if (e.is_regular_file()) std::filesystem::copy_file(e.path(), dir + "/" + e.path().filename().string());
  return dir;
}

}  // namespace

std::string helpOf(const std::string& exe) {
  std::string dir = tempDir();
  int status = shell("cd '" + dir + "' && LC_ALL=C.UTF-8 '" + exe + "' --help </dev/null >help 2>err");
  std::string text = readFile(dir + "/help");
  EXPECT_EQ(status, 0) << readFile(dir + "/err");
  std::filesystem::remove_all(dir);
  return text;
}

void expectHelpNamesEveryColumn(const std::string& exe, const std::vector<const kit::LayoutBase*>& layouts) {
  std::string help = helpOf(exe);
  std::size_t at = help.find(u8s(u8"\nФайл данных:\n"));
  ASSERT_NE(at, std::string::npos) << help;
  for (std::size_t l = 0; l < layouts.size(); ++l) {
    ASSERT_NE(layouts[l], nullptr);
    for (const kit::Column& c : layouts[l]->columns()) {
      ASSERT_NE(c.label, nullptr) << "layout " << l << ": a column without a name";
      // Each column is an item of its own: "  - NAME (" or "  - NAME:", in order.
      std::string name = utf8(c.label);
      std::size_t item = std::min(help.find("  - " + name + ":", at), help.find("  - " + name + " (", at));
      if (c.read == kit::Column::Read::None) item = help.find(name, at);  // named among the computed ones
      ASSERT_NE(item, std::string::npos) << "layout " << l << ": '" << name << "' not named after position " << at
                                         << " of the help:\n" << help;
      at = item + name.size();
    }
  }
}

void expectHelpExampleRuns(const std::string& exe, const std::string& samples, const std::string& dataFile) {
  std::string help = helpOf(exe), program = baseName(exe);
  std::size_t p = help.find("\n    printf '");
  ASSERT_NE(p, std::string::npos) << help;
  std::string line = help.substr(p + 5, help.find('\n', p + 1) - p - 5);
  std::string tail = " | " + program;
  ASSERT_GE(line.size(), tail.size());
  ASSERT_EQ(line.substr(line.size() - tail.size()), tail) << line;
  std::string dir = copyOfSamples(samples);
  std::string keys = line.substr(0, line.size() - tail.size());
  int status = shell("cd '" + dir + "' && " + keys + " | '" + exe + "' >screens 2>errors");
  EXPECT_EQ(status, 0) << line << "\n" << readFile(dir + "/errors");
  EXPECT_EQ(readFile(dir + "/errors"), "");
  EXPECT_NE(readFile(dir + "/screens").find(u8s(u8"╚")), std::string::npos) << line;  // a table was shown
  EXPECT_TRUE(groupFilesLeft(dir).empty());
  EXPECT_EQ(sortedLines(readFile(dir + "/" + dataFile)).size(), sortedLines(readFile(samples + "/" + dataFile)).size());
  std::filesystem::remove_all(dir);
}

void expectEscAtNamePromptLeaves(const std::string& exe, const std::string& samples, const std::string& dataFile,
                                 bool emptyLineLeaves) {
  std::string dir = copyOfSamples(samples);
  std::vector<std::string> before = files(dir);
  std::string original = readFile(dir + "/" + dataFile);
  std::vector<std::string> ways = {dataFile.substr(0, 3) + "\x1b"};
  if (emptyLineLeaves) ways.push_back("\n");
  for (const std::string& way : ways) {
    Run r = run(exe, dir, way + dataFile + "\n1");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(files(dir), before);  // no rezult.rez, no group file
    EXPECT_EQ(readFile(dir + "/" + dataFile), original);
    EXPECT_EQ(r.screens.find(u8s(u8"Меню")), std::string::npos) << way;  // the file was not loaded
  }
  std::filesystem::remove_all(dir);
}

void expectMistypedNameSaid(const std::string& exe, const std::string& samples, const std::string& dataFile,
                            bool asked) {
  std::string dir = copyOfSamples(samples);
  std::string typed = dataFile.substr(0, dataFile.size() - 1), alike = dataFile;
  if (!asked) {
    typed = dataFile;
    alike = dataFile + ".old";
    std::filesystem::rename(dir + "/" + dataFile, dir + "/" + alike);
  }
  writeFile(dir + "/notes.txt", u8s(u8"Это не файл данных.\n"));
  Run r = run(exe, dir, (asked ? typed + "\n" : std::string()) + " ");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.screens.find(u8s(u8"Не удается открыть файл")), std::string::npos) << r.screens;  // the screen as it was
  // One line, after the screen: the program, the name, the reason, the file meant.
  ASSERT_FALSE(r.errors.empty());
  EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
  std::string head = baseName(exe) + u8s(u8": файл данных ") + typed + u8s(u8" не открыт: файл не найден.");
  EXPECT_EQ(r.errors.substr(0, head.size()), head);
  EXPECT_NE(r.errors.find(alike), std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.find("notes.txt"), std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.find("rezult.rez"), std::string::npos) << r.errors;
  std::filesystem::remove_all(dir);
}

}  // namespace e2e
