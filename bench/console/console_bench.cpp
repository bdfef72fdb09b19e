// Throughput and memory of the console programs, measured on the real executables: a child is fed
// N characters through a pipe, so the figures include the per-generation write, flush and read.
// Peak resident memory is taken for a short and a long run of the same program; equal figures
// show that memory does not grow with the number of generations.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr long THROUGHPUT_CHARACTERS = 200000;
constexpr long MEMORY_SHORT_RUN = 1000;
constexpr long MEMORY_LONG_RUN = 200000;
constexpr std::size_t RING_GENERATION_TEXT = 61;
constexpr std::size_t TORUS_GRID_TEXT = 23 * 24;

struct Program {
  const char* name;
  const char* path;
  bool torus;
};

// The Moore-neighbourhood torus does the most work per generation; the ring programs differ
// only in their rule number.
const Program TORUS_XOR9_STAR{"torus-xor9-star", MOTTLE_PATH_TORUS_XOR9_STAR, true};
const Program RING_OR{"ring-or", MOTTLE_PATH_RING_OR, false};

struct Child {
  pid_t pid = -1;
  int input = -1;   // the child's stdin
  int output = -1;  // the child's stdout, when it goes to a pipe
};

// Starts the program with stdin on a pipe and stdout on /dev/null or, if captureOutput, a pipe.
Child Spawn(const Program& program, bool captureOutput) {
  // A program that ends while it is still being fed must fail the run, not kill it.
  ::signal(SIGPIPE, SIG_IGN);
  int toChild[2];
  int fromChild[2] = {-1, -1};
  if (::pipe2(toChild, O_CLOEXEC) != 0 || (captureOutput && ::pipe2(fromChild, O_CLOEXEC) != 0)) {
    throw std::runtime_error(std::string("pipe failed: ") + std::strerror(errno));
  }
  const int sink = captureOutput ? fromChild[1] : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  Child child;
  child.pid = ::fork();
  if (child.pid == 0) {
    const int input = ::fcntl(toChild[0], F_DUPFD_CLOEXEC, 3);
    const int output = ::fcntl(sink, F_DUPFD_CLOEXEC, 3);
    if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0) {
      ::_exit(127);
    }
    ::signal(SIGPIPE, SIG_DFL);
    // Address randomisation shifts the peak by a few pages from run to run; without it the
    // short and the long run are directly comparable.
    ::personality(ADDR_NO_RANDOMIZE);
    ::execl(program.path, program.path, static_cast<char*>(nullptr));
    std::fprintf(stderr, "cannot start %s: %s\n", program.path, std::strerror(errno));
    ::_exit(127);
  }
  const int forkError = errno;
  ::close(toChild[0]);
  ::close(sink);
  if (child.pid < 0) {
    throw std::runtime_error(std::string("fork failed: ") + std::strerror(forkError));
  }
  child.input = toChild[1];
  child.output = fromChild[0];
  return child;
}

int Reap(Child& child) {
  if (child.input >= 0) {
    ::close(child.input);
  }
  if (child.output >= 0) {
    ::close(child.output);
  }
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written <= 0) {
      throw std::runtime_error("write to the program failed");
    }
    done += static_cast<std::size_t>(written);
  }
}

// The bytes printed for generations 0 to lastGeneration.
std::size_t OutputSize(const Program& program, long lastGeneration) {
  if (!program.torus) {
    return RING_GENERATION_TEXT * static_cast<std::size_t>(lastGeneration + 1);
  }
  std::size_t total = 0;
  for (long g = 0; g <= lastGeneration; ++g) {
    total += TORUS_GRID_TEXT + 1 + std::to_string(g).size();
  }
  return total;
}

// Feeds the characters while draining the output until all expected generations have arrived,
// so the child is known to have run them all and is waiting for more input.
void RunUntilShown(const Child& child, const std::string& input, std::size_t expectedOutput) {
  ::fcntl(child.input, F_SETFL, ::fcntl(child.input, F_GETFL) | O_NONBLOCK);
  std::size_t sent = 0;
  std::size_t received = 0;
  char buffer[65536];
  while (received < expectedOutput) {
    pollfd fds[2] = {{child.output, POLLIN, 0},
                     {sent < input.size() ? child.input : -1, POLLOUT, 0}};
    if (::poll(fds, 2, 10000) <= 0) {
      throw std::runtime_error("the program stopped answering");
    }
    if (fds[0].revents != 0) {
      const ssize_t got = ::read(child.output, buffer, sizeof buffer);
      if (got <= 0) {
        throw std::runtime_error("the program ended early");
      }
      received += static_cast<std::size_t>(got);
    }
    if (fds[1].revents != 0) {
      const ssize_t written = ::write(child.input, input.data() + sent, input.size() - sent);
      if (written > 0) {
        sent += static_cast<std::size_t>(written);
      }
    }
  }
}

// Peak resident set size in kB, from the VmHWM line of /proc/<pid>/status.
long PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

void BM_GenerationsPerSecond(benchmark::State& state, const Program& program) {
  const std::string input(static_cast<std::size_t>(THROUGHPUT_CHARACTERS), '\n');
  for (auto _ : state) {
    Child child = Spawn(program, false);
    WriteAll(child.input, input);
    if (Reap(child) != 0) {
      state.SkipWithError("the program did not exit with status 0");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * THROUGHPUT_CHARACTERS);
}

long PeakResidentAfter(const Program& program, long characters) {
  Child child = Spawn(program, true);
  RunUntilShown(child, std::string(static_cast<std::size_t>(characters), '\n'),
                OutputSize(program, characters));
  const long peak = PeakResidentKb(child.pid);
  Reap(child);
  return peak;
}

void BM_PeakResidentMemory(benchmark::State& state, const Program& program) {
  long shortRun = 0;
  long longRun = 0;
  for (auto _ : state) {
    shortRun = PeakResidentAfter(program, MEMORY_SHORT_RUN);
    longRun = PeakResidentAfter(program, MEMORY_LONG_RUN);
  }
  state.counters["VmHWM_kB_1k_generations"] = static_cast<double>(shortRun);
  state.counters["VmHWM_kB_200k_generations"] = static_cast<double>(longRun);
  state.counters["growth_kB"] = static_cast<double>(longRun - shortRun);
}

}  // namespace

BENCHMARK_CAPTURE(BM_GenerationsPerSecond, torus_xor9_star, TORUS_XOR9_STAR)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerationsPerSecond, ring_or, RING_OR)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakResidentMemory, torus_xor9_star, TORUS_XOR9_STAR)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakResidentMemory, ring_or, RING_OR)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
