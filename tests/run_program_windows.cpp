// Programs started on Windows: CreateProcessW with a command line quoted as the C runtime splits it
// back, an environment block of its own and inherited handles for its standard streams.
#include "run_program.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <map>

namespace tests {

namespace {

// The tests' UTF-8 in Windows' own UTF-16.
std::wstring wide(const std::string& s) { return std::filesystem::path(std::u8string(s.begin(), s.end())).wstring(); }

// One argument as CommandLineToArgvW and the C runtime read it back: quoted where it holds a
// space, a tab or a quote (or is empty), backslashes doubled only where a quote follows them.
void appendArgument(std::wstring& line, const std::wstring& arg) {
  if (!line.empty()) line += L' ';
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// Windows compares variable names without case and wants the block sorted that way.
struct NameOrder {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    return CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE) == CSTR_LESS_THAN;
  }
};

std::wstring environmentBlock(const Program& p) {
  std::map<std::wstring, std::wstring, NameOrder> vars;
  wchar_t* all = GetEnvironmentStringsW();
  for (const wchar_t* e = all; *e; e += std::wcslen(e) + 1) {
    const std::wstring entry(e);
    const size_t eq = entry.find(L'=', 1); // "=C:=C:\..." names a drive's folder
    if (eq != std::wstring::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  FreeEnvironmentStringsW(all);
  for (const auto& [name, value] : p.env) {
    if (value)
      vars[wide(name)] = wide(*value);
    else
      vars.erase(wide(name));
  }
  std::wstring block;
  for (const auto& [name, value] : vars) {
    block += name + L'=' + value;
    block += L'\0';
  }
  if (vars.empty()) block += L'\0';
  block += L'\0';
  return block;
}

// A handle the program inherits: a file of the test's, the null device, or the test's own stream.
HANDLE streamHandle(const Program& p, const std::filesystem::path& file, DWORD own, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (file.empty() && write) {
    HANDLE h = GetStdHandle(own), copy = INVALID_HANDLE_VALUE;
    if (h && h != INVALID_HANDLE_VALUE &&
        DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
      return copy;
  }
  const std::filesystem::path at = file.empty()         ? std::filesystem::path(L"NUL")
                                   : file.is_absolute() ? file
                                                        : p.dir / file;
  return CreateFileW(at.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

int run(const Program& p) {
  const std::wstring path = wide(p.path);
  std::wstring line;
  appendArgument(line, path);
  for (const std::string& a : p.args) appendArgument(line, wide(a));
  std::wstring env = environmentBlock(p);

  // Permissions are not what keeps a test's files from the program here (see system_windows.cpp):
  // it runs as the test does, asPlayer or not.
  // Under Wine on a busy machine a process now and then fails to start at all; the start is tried
  // three times, each failure said on the test's stderr, before the run counts as never started.
  PROCESS_INFORMATION pi{};
  bool started = false;
  for (int attempt = 1; attempt <= 3 && !started; ++attempt) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = streamHandle(p, p.in, STD_INPUT_HANDLE, false);
    si.hStdOutput = streamHandle(p, p.out, STD_OUTPUT_HANDLE, true);
    si.hStdError = streamHandle(p, p.err, STD_ERROR_HANDLE, true);
    started = CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, env.data(),
                             p.dir.empty() ? nullptr : p.dir.c_str(), &si, &pi);
    const DWORD error = started ? 0 : GetLastError();
    for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (started) break;
    std::fprintf(stderr, "run_program: %s did not start (error %lu, try %d of 3)\n", p.path.c_str(),
                 static_cast<unsigned long>(error), attempt);
    Sleep(DWORD(250 * attempt));
  }
  if (!started) return 127;
  CloseHandle(pi.hThread);

  int status = kTimedOut;
  if (WaitForSingleObject(pi.hProcess, p.seconds > 0 ? DWORD(p.seconds) * 1000 : INFINITE) == WAIT_TIMEOUT) {
    TerminateProcess(pi.hProcess, kTimedOut);
    WaitForSingleObject(pi.hProcess, INFINITE);
  } else {
    DWORD code = 127;
    GetExitCodeProcess(pi.hProcess, &code);
    status = int(code);
  }
  CloseHandle(pi.hProcess);
  return status;
}

} // namespace tests
