// What Windows reads off volkrane.exe before it runs: the icon group the shell and the Apps list
// show, the manifest (common controls 6, per-monitor DPI awareness) and the version block.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The executable loaded as data: its resources, none of its code.
class Exe {
public:
  // Loading as a data file and image resource maps the file's resources without running any of its
  // code. VOLKRANE_EXE is the path supplied to the build.
  Exe() { module_ = LoadLibraryExA(VOLKRANE_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE); }
  ~Exe() {
    if (module_) FreeLibrary(module_);
  }
  bool loaded() const { return module_ != nullptr; }

  // The view points into the mapped module and is valid only while this Exe lives. It is empty
  // when the resource is missing or cannot be locked.
  std::string_view resource(LPCSTR type, LPCSTR name) const {
    HRSRC r = FindResourceA(module_, name, type);
    if (!r) return {};
    HGLOBAL g = LoadResource(module_, r);
    const void* p = g ? LockResource(g) : nullptr;
    return p ? std::string_view(static_cast<const char*>(p), SizeofResource(module_, r)) : std::string_view{};
  }

  std::vector<std::string> names(LPCSTR type) const {
    std::vector<std::string> out;
    // The capture-free lambda converts to the callback pointer, and the vector reaches it through
    // the LONG_PTR parameter. Integer ids are written as "#n".
    EnumResourceNamesA(
        module_, type,
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR all) -> BOOL {
          auto& v = *reinterpret_cast<std::vector<std::string>*>(all);
          v.push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : name);
          // Returning TRUE keeps the enumeration going over every name.
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&out));
    return out;
  }

private:
  HMODULE module_ = nullptr;
};

#pragma pack(push, 2)
// Packing to 2 matches the icon group's stored layout: a 6-byte header and 14-byte entries that
// end in a 2-byte resource id.
struct GroupHeader {
  uint16_t reserved, type, count;
};
struct GroupEntry {
  uint8_t width, height, colours, reserved;
  uint16_t planes, bitCount;
  uint32_t bytes;
  uint16_t id;
};
#pragma pack(pop)

TEST(ExeResources, TheIconGroupHoldsTheSixPngImages) {
  Exe exe;
  ASSERT_TRUE(exe.loaded()) << VOLKRANE_EXE;
  ASSERT_EQ(exe.names(RT_GROUP_ICON).size(), 1u) << "one icon group, the one the shell shows";
  // The single group is looked up by integer id 1.
  const std::string_view group = exe.resource(RT_GROUP_ICON, MAKEINTRESOURCEA(1));
  ASSERT_GE(group.size(), sizeof(GroupHeader));
  GroupHeader h;
  std::memcpy(&h, group.data(), sizeof h);
  EXPECT_EQ(h.type, 1) << "an icon, not a cursor";
  ASSERT_EQ(h.count, 6);
  // Six entries make exactly 6 + 6 × 14 = 90 bytes.
  ASSERT_EQ(group.size(), sizeof h + h.count * sizeof(GroupEntry));
  std::set<int> sizes;
  for (int i = 0; i < h.count; ++i) {
    GroupEntry e;
    std::memcpy(&e, group.data() + sizeof h + i * sizeof e, sizeof e);
    // A width byte of 0 means 256, which does not fit in a byte.
    const int side = e.width == 0 ? 256 : e.width;
    SCOPED_TRACE(side);
    EXPECT_EQ(e.width, e.height) << "square";
    sizes.insert(side);
    // Each entry's id names an RT_ICON resource whose size must equal the entry's byte count.
    const std::string_view image = exe.resource(RT_ICON, MAKEINTRESOURCEA(e.id));
    ASSERT_EQ(image.size(), e.bytes);
    // 24 bytes reach the end of the PNG header chunk's height field: 8 bytes of signature, then 4
    // of length, 4 of type, then width at 16 and height at 20.
    ASSERT_GE(image.size(), 24u);
    EXPECT_EQ(image.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8)) << "a PNG image";
    // The PNG's own size, from its header chunk.
    const auto be32 = [&](size_t at) {
      // The bytes are cast to uint8_t first so that the high bit of a char cannot sign-extend into
      // the result.
      return uint32_t(uint8_t(image[at])) << 24 | uint32_t(uint8_t(image[at + 1])) << 16 |
             uint32_t(uint8_t(image[at + 2])) << 8 | uint8_t(image[at + 3]);
    };
    EXPECT_EQ(be32(16), uint32_t(side));
    EXPECT_EQ(be32(20), uint32_t(side));
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 64, 128, 256}));
}

TEST(ExeResources, TheManifestAsksForCommonControls6AndPerMonitorDpi) {
  Exe exe;
  ASSERT_TRUE(exe.loaded()) << VOLKRANE_EXE;
  EXPECT_EQ(exe.names(RT_MANIFEST), std::vector<std::string>{"#1"}) << "one manifest, the process's own";
  // A manifest with resource id 1 is the one Windows applies when the process starts.
  const std::string manifest(exe.resource(RT_MANIFEST, MAKEINTRESOURCEA(1)));
  // Plain substring searches are used; "<dpiAware" leaves room for attributes on the element.
  for (const char* want :
       {R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")", R"(publicKeyToken="6595b64144ccf1df")",
        "<dpiAware", ">true/pm</dpiAware>", ">PerMonitorV2</dpiAwareness>"})
    EXPECT_NE(manifest.find(want), std::string::npos) << want << " in\n" << manifest;
}

TEST(ExeResources, TheVersionBlockNamesVolkraneAndItsVersion) {
  DWORD ignored = 0;
  // A size of 0 means the file has no version resource.
  const DWORD size = GetFileVersionInfoSizeA(VOLKRANE_EXE, &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(VOLKRANE_EXE, 0, size, block.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
  const std::string want = VOLKRANE_VERSION;
  // Only major.minor.build are compared with VOLKRANE_VERSION; the fourth field is not checked.
  const std::string fileVersion = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                  std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                  std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(fileVersion, want);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

  struct Translation {
    WORD language, codePage;
  }* t = nullptr;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&t), &len));
  ASSERT_GE(len, sizeof *t);
  char prefix[64];
  // The first translation pair names the string table as eight hex digits of language then code
  // page.
  std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", t->language, t->codePage);
  // The helper returns an empty string when the value is missing or has zero length.
  const auto text = [&](const char* name) {
    char* value = nullptr;
    UINT n = 0;
    return VerQueryValueA(block.data(), (std::string(prefix) + name).c_str(), reinterpret_cast<void**>(&value), &n) && n
               ? std::string(value)
               : std::string();
  };
  EXPECT_EQ(text("ProductName"), "VOLKRANE");
  EXPECT_EQ(text("FileDescription"), "VOLKRANE");
  EXPECT_EQ(text("OriginalFilename"), "volkrane.exe");
  // rfind(want, 0) == 0 is a starts-with test, so the version strings may carry more text after
  // the version.
  EXPECT_EQ(text("ProductVersion").rfind(want, 0), 0u) << text("ProductVersion");
  EXPECT_EQ(text("FileVersion").rfind(want, 0), 0u) << text("FileVersion");
}

} // namespace
