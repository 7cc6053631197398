// The store on Windows: UTF-8 paths through the wide calls, the backslash between folder and
// file, and a replacing rename that Windows does (MoveFileExW, written through).
#include "host/store_file.h"

#include <windows.h>

#include <string>

namespace host {

namespace {

std::wstring wide(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
  return w;
}

std::string utf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

// The system's error in the words the POSIX build uses for the same faults, so that what the
// player is told reads alike on both.
std::string errorText(DWORD e) {
  switch (e) {
  case ERROR_ACCESS_DENIED: return "Permission denied";
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION: return "it is in use by another program";
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL: return "No space left on device";
  case ERROR_WRITE_PROTECT: return "Read-only file system";
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND: return "No such file or directory";
  case ERROR_FILENAME_EXCED_RANGE: return "File name too long";
  default: return "Windows error " + std::to_string(e);
  }
}

struct Handle {
  HANDLE h;
  explicit Handle(HANDLE h) : h(h) {}
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

} // namespace

std::string disk::joinPath(const std::string& dir, std::string_view key) {
  std::string p = dir;
  if (!p.empty() && p.back() != '\\' && p.back() != '/') p += '\\';
  p += key;
  return p;
}

sim::StoreRead readRegularFile(const std::string& path, size_t limit) {
  disk::ValueRead value(path, limit);
  // Backup semantics open a folder too, so that it can be told apart; others may go on
  // writing, renaming or deleting the file meanwhile, as on POSIX.
  Handle f(CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (f.h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return value.nothing(); // nothing there
    return value.unreadable(errorText(e));
  }
  switch (GetFileType(f.h)) {
  case FILE_TYPE_DISK: break;
  case FILE_TYPE_PIPE: return value.unreadable("it is a named pipe");
  case FILE_TYPE_CHAR: return value.unreadable("it is a device");
  default: return value.unreadable("it is not a regular file");
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(f.h, &info)) return value.unreadable(errorText(GetLastError()));
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return value.unreadable("it is a folder");
  if (!value.fits((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow)) return value.done();
  char buf[4096];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(f.h, buf, sizeof buf, &n, nullptr)) return value.unreadable(errorText(GetLastError()));
    if (n == 0 || !value.add(buf, n)) return value.done();
  }
}

std::string disk::writeTarget(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  Handle f(CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (f.h == INVALID_HANDLE_VALUE) return path; // a link to nothing: the value replaces the link
  std::wstring resolved(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(f.h, resolved.data(), DWORD(resolved.size()), FILE_NAME_NORMALIZED);
    if (n == 0) return path;
    if (n < resolved.size()) {
      resolved.resize(n);
      return utf8(resolved);
    }
    resolved.resize(n + 1);
  }
}

bool disk::replaceWhole(const std::string& target, std::string_view value, std::string& why) {
  const std::wstring wideTarget = wide(target), tmp = wide(target + ".tmp");
  bool ok;
  {
    Handle f(CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (f.h == INVALID_HANDLE_VALUE) {
      why = errorText(GetLastError());
      return false;
    }
    ok = true;
    while (ok && !value.empty()) {
      DWORD n = 0;
      ok = WriteFile(f.h, value.data(), DWORD(value.size()), &n, nullptr) && n > 0;
      value.remove_prefix(n);
    }
    ok = ok && FlushFileBuffers(f.h);
    if (!ok) why = errorText(GetLastError());
  }
  // The rename replaces the old value in one step and returns once it is on the disk.
  if (ok && !MoveFileExW(tmp.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    why = errorText(GetLastError());
  }
  if (!ok) DeleteFileW(tmp.c_str());
  return ok;
}

} // namespace host
