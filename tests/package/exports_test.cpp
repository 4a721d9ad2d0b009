// The DLL's export table, read from the file: the library's public interface, and none of its
// internals (`detail` namespaces), of the standard library's code instantiated in it, or of the
// static libraries linked into it (the C++ runtime and its unwinder, zlib, the system's GUIDs),
// which would clash with the same names exported by other modules of an application.
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The DLL next to the tests' folder: build/packages/kaleidra.dll.
std::wstring DllPath() {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path = exe;
  path.erase(path.find_last_of(L"\\/"));
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + L"packages\\kaleidra.dll";
}

template <class T>
T At(const std::vector<char>& file, size_t offset) {
  if (offset > file.size() || file.size() - offset < sizeof(T)) throw std::runtime_error("truncated DLL");
  T value;
  std::memcpy(&value, file.data() + offset, sizeof(T));
  return value;
}

// The names of a PE file's export directory.
std::set<std::string> ExportedNames(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto nt = At<LONG>(file, offsetof(IMAGE_DOS_HEADER, e_lfanew));
  const auto header = At<IMAGE_FILE_HEADER>(file, nt + 4);
  const size_t optional = nt + 4 + sizeof(IMAGE_FILE_HEADER);
  // Both word sizes: the directory table sits at a different place in the two optional headers.
  const bool pe32plus = At<WORD>(file, optional) == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
  const size_t directories = optional + (pe32plus ? offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory)
                                                  : offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory));
  const auto exports = At<IMAGE_DATA_DIRECTORY>(file, directories + IMAGE_DIRECTORY_ENTRY_EXPORT * sizeof(IMAGE_DATA_DIRECTORY));
  const size_t sections = optional + header.SizeOfOptionalHeader;
  const auto offset_of = [&](DWORD rva) -> size_t {
    for (WORD i = 0; i < header.NumberOfSections; ++i) {
      const auto s = At<IMAGE_SECTION_HEADER>(file, sections + i * sizeof(IMAGE_SECTION_HEADER));
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
        return rva - s.VirtualAddress + s.PointerToRawData;
    }
    throw std::runtime_error("address outside every section");
  };
  std::set<std::string> names;
  if (exports.VirtualAddress == 0) return names;
  const auto directory = At<IMAGE_EXPORT_DIRECTORY>(file, offset_of(exports.VirtualAddress));
  const size_t table = offset_of(directory.AddressOfNames);
  for (DWORD i = 0; i < directory.NumberOfNames; ++i) {
    const size_t name = offset_of(At<DWORD>(file, table + 4 * i));
    const size_t end = name < file.size() ? std::string_view(file.data() + name, file.size() - name).find('\0') : 0;
    names.emplace(file.data() + name, end);
  }
  return names;
}

// The readable form of a C++ name; the name itself where it is not one.
std::string Demangled(const std::string& name) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                         &std::free);
  return status == 0 ? std::string(text.get()) : name;
}

TEST(Exports, TheDllExportsItsOwnNamesAndNoneOfTheStaticLibraries) {
  const std::set<std::string> names = ExportedNames(DllPath());
  // A few of the library's own: the package's start-up, a kernel variable, classes' methods, a
  // vtable, type information.
  for (const char* own : {"_ZN10ka_package10InitializeEv", "_ZN9ka_bitmap18LineAlphaBlendFuncE",
                          "_ZN3vcl10TComponentC2EPS0_", "_ZN6ka_ani12TkaAnimation7ExecuteEv", "_ZTVN3vcl5TFormE",
                          "_ZTIN3vcl9ExceptionE"})
    EXPECT_TRUE(names.count(own)) << own << " is not exported";
  // Names of the runtime, the unwinder, zlib and the system's interface and class GUIDs.
  const char* foreign[] = {"_Unwind_", "__cxa_", "__gxx_", "__gcc_", "__mingw", "pthread_", "IID_", "CLSID_",
                           "GUID_", "FOLDERID_", "inflate", "deflate", "crc32", "adler32", "zlib"};
  for (const std::string& name : names)
    for (const char* prefix : foreign)
      EXPECT_NE(name.rfind(prefix, 0), 0u) << name << " is exported";
  // The C++ runtime's own functions.
  for (const char* runtime : {"_ZSt9terminatev", "_ZSt20__throw_length_errorPKc", "_ZNSt13runtime_errorC1EPKc",
                              "_ZNSt6chrono3_V212system_clock3nowEv", "_ZdlPv", "_Znwy"})
    EXPECT_FALSE(names.count(runtime)) << runtime << " is exported";
}

TEST(Exports, TheDllExportsNeitherInternalsNorStandardLibraryCode) {
  const std::set<std::string> names = ExportedNames(DllPath());
  ASSERT_FALSE(names.empty());
  // An entity of the standard library: its name (or the vtable's, the type information's) starts
  // in namespace std, or one of std's abbreviations, or the runtime's own namespaces.
  const std::regex standard("_Z(T[VIS])?N?[rVKRO]*(S[tabsiod]|[0-9]+__gnu_cxx|[0-9]+__cxxabiv1).*");
  for (const std::string& name : names) {
    const std::string readable = Demangled(name);
    EXPECT_EQ(readable.find("detail::"), std::string::npos) << readable << " is exported";
    EXPECT_FALSE(std::regex_match(name, standard)) << readable << " is exported";
  }
}

}  // namespace
