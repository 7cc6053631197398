// Programs started on a POSIX system: fork and exec, the environment and the file descriptors made
// ready in the child before the exec.
#include "run_program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts a test's program with fork and execve. run builds every string and pointer array before
// forking, so the child in becomeProgram only changes folder, redirects its streams, drops its ids
// when asked and execs, leaving with 127 at any failure. The parent polls waitpid while a bound
// holds; past it, it asks with SIGTERM and forces with SIGKILL ten seconds later. environ is the
// test's own environment, which environmentOf copies.
extern char** environ;

namespace tests {

namespace {

// The user and group id taken by a child whose dropToNobody is set.
constexpr uid_t kNobody = 65534;

// Each change removes every entry spelled as the name followed by '=', then appends name=value if
// a value is set, so later changes see earlier ones: HOME set to /b and then removed leaves no
// HOME at all.
std::vector<std::string> environmentOf(const Program& p) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& [name, value] : p.env) {
    std::erase_if(env, [&](const std::string& v) {
      return v.size() > name.size() && v[name.size()] == '=' && v.starts_with(name);
    });
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

// The pointers aim into `strings`, which must outlive them unchanged; run keeps both vectors for
// its whole call.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeProgram(const char* path, char* const* argv, char* const* envp, const char* dir, const char* in,
                                const char* out, const char* err, bool dropToNobody) {
  // chdir comes before the opens so that relative stream files are found in dir.
  if (*dir && ::chdir(dir) != 0) ::_exit(127);
  const struct {
    int fd;
    const char* file;
    int flags;
  } streams[] = {
      {0, *in ? in : "/dev/null", O_RDONLY},
      {1, out, O_WRONLY | O_CREAT | O_TRUNC},
      {2, err, O_WRONLY | O_CREAT | O_TRUNC},
  };
  for (const auto& s : streams) {
    // An empty out or err is skipped, so the child keeps writing where the test does.
    if (!*s.file) continue;
    const int fd = ::open(s.file, s.flags, 0644);
    if (fd < 0 || ::dup2(fd, s.fd) < 0) ::_exit(127);
    ::close(fd);
  }
  // setgroups and setgid need the privilege that setuid gives up, so they must run first.
  if (dropToNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(127);
  ::execve(path, argv, envp);
  ::_exit(127);
}

// 128 plus the signal, as a shell reports it: SIGTERM, 15, gives 143.
int statusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return 127;
}

} // namespace

int run(const Program& p) {
  std::vector<std::string> argStrings{p.path};
  argStrings.insert(argStrings.end(), p.args.begin(), p.args.end());
  std::vector<std::string> envStrings = environmentOf(p);
  const std::vector<char*> argv = pointers(argStrings), envp = pointers(envStrings);
  const std::string dir = p.dir.string(), in = p.in.string(), out = p.out.string(), err = p.err.string();
  const bool dropToNobody = p.asPlayer && ::geteuid() == 0;

  const pid_t child = ::fork();
  if (child < 0) return 127;
  if (child == 0)
    becomeProgram(p.path.c_str(), argv.data(), envp.data(), dir.c_str(), in.c_str(), out.c_str(), err.c_str(),
                  dropToNobody);

  using Clock = std::chrono::steady_clock;
  // With no deadline waitpid blocks and a status always comes back; with one it polls every 5 ms
  // and yields nullopt once the time is past. EINTR loops again, and any other waitpid error gives
  // 127.
  const auto waitUntil = [&](std::optional<Clock::time_point> deadline) -> std::optional<int> {
    for (;;) {
      int raw = 0;
      const pid_t done = ::waitpid(child, &raw, deadline ? WNOHANG : 0);
      if (done == child) return statusOf(raw);
      if (done < 0 && errno != EINTR) return 127;
      if (deadline && Clock::now() >= *deadline) return std::nullopt;
      if (deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  if (p.seconds <= 0) return *waitUntil(std::nullopt);
  if (const std::optional<int> status = waitUntil(Clock::now() + std::chrono::seconds(p.seconds))) return *status;
  // As timeout(1): asked to stop, then made to if it will not.
  ::kill(child, SIGTERM);
  // A child still running after ten more seconds is killed and then reaped, so no zombie is left;
  // either way the result is kTimedOut.
  if (!waitUntil(Clock::now() + std::chrono::seconds(10))) {
    ::kill(child, SIGKILL);
    waitUntil(std::nullopt);
  }
  return kTimedOut;
}

} // namespace tests
