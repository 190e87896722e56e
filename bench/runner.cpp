// Runs one command and says how long it took and the most memory it held:
//   runner DIR INPUT -- PROGRAM [ARGS...]
// The command runs in DIR with its standard input from the file INPUT
// ("-" for none) and its output thrown away. Prints "<seconds> <peak KB>"
// (wall-clock time; the peak resident set of the command and of every
// process it waited for). Exits with 1 when the command did not succeed.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: runner DIR INPUT -- PROGRAM [ARGS...]\n");
    return 2;
  }
  const char* dir = argv[1];
  const char* input = argv[2];
  timespec t0{}, t1{};
  clock_gettime(CLOCK_MONOTONIC, &t0);
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 1;
  }
  if (pid == 0) {
    int in = std::strcmp(input, "-") == 0 ? open("/dev/null", O_RDONLY) : open(input, O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || chdir(dir) != 0) {
      std::perror("runner");
      _exit(127);
    }
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execvp(argv[4], argv + 4);
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  while (wait4(pid, &status, 0, &ru) < 0) {
    if (errno != EINTR) {
      std::perror("wait4");
      return 1;
    }
  }
  clock_gettime(CLOCK_MONOTONIC, &t1);
  double s = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
  std::printf("%.4f %ld\n", s, ru.ru_maxrss);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "runner: %s did not succeed (status %d)\n", argv[4], status);
    return 1;
  }
  return 0;
}
