// The resources of the built quillmoss.exe, read back through the resource
// API: the two icon groups, the pictures and the cursor, the version record
// and the manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

#pragma pack(push, 2)
struct GroupHeader {
  WORD reserved, type, count;
};
// With pack(2) this is 14 bytes (4 BYTEs, 2 WORDs, a DWORD and a WORD: 4+4+4+2). Natural alignment
// would pad it to 16 and shift every entry after the first.
struct GroupEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// Equals 0x0409. FindResourceExA with it fails when a resource exists only under another language,
// so the tests that pass it also check the language tag.
constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

class ProgramResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    program = Env("QM_PROGRAM");
    // LOAD_LIBRARY_AS_DATAFILE maps the program for resource reading only, without running its
    // code, and the one handle is shared by every test in the suite.
    module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  static void TearDownTestSuite() {
    if (module) FreeLibrary(module);
    module = nullptr;
  }
  // Each test stops here instead of using a null module, and the message shows the path, which is
  // empty when QM_PROGRAM is unset.
  void SetUp() override { ASSERT_NE(module, nullptr) << "cannot load QM_PROGRAM=" << program; }

  static std::string Data(LPCSTR type, LPCSTR name, WORD lang = 0) {
    // FindResourceA takes (name, type), the reverse of FindResourceExA's (type, name). A missing
    // resource yields an empty string, which callers catch through size checks.
    HRSRC r = lang ? FindResourceExA(module, type, name, lang) : FindResourceA(module, name, type);
    if (!r) return {};
    const char* p = static_cast<const char*>(LockResource(LoadResource(module, r)));
    return std::string(p, SizeofResource(module, r));
  }

  // Width, height and bits per pixel of every image of a group, as the
  // group lists them; each image's own header must agree.
  static std::multiset<std::tuple<int, int, int>> Group(LPCSTR name) {
    std::multiset<std::tuple<int, int, int>> out;
    const std::string g = Data(RT_GROUP_ICON, name);
    if (g.size() < sizeof(GroupHeader)) return out;
    GroupHeader h;
    std::memcpy(&h, g.data(), sizeof h);
    for (int i = 0; i < h.count; ++i) {
      GroupEntry e;
      // Entry i starts after the 6-byte header at 6 + 14*i; the third entry, for example, starts
      // at byte 34.
      std::memcpy(&e, g.data() + sizeof h + i * sizeof e, sizeof e);
      // In the icon directory format, a zero width or height byte stands for 256.
      const int w = e.width ? e.width : 256, ht = e.height ? e.height : 256;
      const std::string img = Data(RT_ICON, MAKEINTRESOURCEA(e.id));
      BITMAPINFOHEADER bi{};
      // A short or missing image leaves bi zeroed, so the checks below fail instead of reading
      // past the data.
      if (img.size() >= sizeof bi) std::memcpy(&bi, img.data(), sizeof bi);
      EXPECT_EQ(bi.biSize, sizeof bi) << "image " << e.id;
      EXPECT_EQ(bi.biWidth, w) << "image " << e.id;
      EXPECT_EQ(bi.biHeight, 2 * ht) << "image " << e.id;  // colour and mask
      EXPECT_EQ(bi.biBitCount, e.bitCount) << "image " << e.id;
      // A multiset, because the comparison ignores entry order while still counting images that
      // share a size and depth.
      out.emplace(w, ht, e.bitCount);
    }
    return out;
  }

  static std::string program;
  static HMODULE module;
};

std::string ProgramResources::program;
HMODULE ProgramResources::module = nullptr;

TEST_F(ProgramResources, IconGroups) {
  using S = std::multiset<std::tuple<int, int, int>>;
  // Group looks the group up without a language, so the US English tag is checked separately here.
  EXPECT_NE(FindResourceExA(module, RT_GROUP_ICON, "AAA", kUsEnglish), nullptr);
  EXPECT_EQ(Group("AAA"), (S{{16, 16, 8},
                             {24, 24, 8},
                             {32, 32, 8},
                             {48, 48, 8},
                             {16, 16, 32},
                             {24, 24, 32},
                             {32, 32, 32},
                             {48, 48, 32}}));
  // The numeric group 1 is reached through MAKEINTRESOURCEA, unlike the named group "AAA".
  EXPECT_EQ(Group(MAKEINTRESOURCEA(1)), (S{{32, 32, 1}, {32, 32, 4}, {16, 16, 4}}));
}

// The pictures and the cursor are the files in res/, byte for byte.
TEST_F(ProgramResources, PicturesAndCursorAreTheArt) {
  const std::string res = Env("QM_RES_DIR");
  // Stops here, since an empty directory would turn every file path into "/name" and every
  // comparison would fail obscurely.
  ASSERT_FALSE(res.empty());
  auto file = [&](const std::string& name) {
    std::ifstream f(res + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  };
  // Each picture at 24 pixels, and at 36 and 48 for larger screens.
  for (const std::string base : {"pic_input", "pic_target", "pic_master", "pic_separator"}) {
    for (const long side : {24L, 36L, 48L}) {
      const std::string size = side == 24 ? "" : std::to_string(side);
      const std::string pic = size.empty() ? base : base + "_" + size;
      // Resource and file names differ in their joiner. For side 36, the resource is
      // "pic_input_36" and the file is "pic_input-36.bmp"; side 24 uses the bare names.
      const std::string bmp = file(size.empty() ? base + ".bmp" : base + "-" + size + ".bmp");
      ASSERT_GT(bmp.size(), sizeof(BITMAPFILEHEADER)) << pic;
      const std::string got = Data(RT_BITMAP, pic.c_str());
      // An RT_BITMAP resource holds the .bmp without its BITMAPFILEHEADER, so the file is compared
      // from just past that header.
      EXPECT_EQ(got, bmp.substr(sizeof(BITMAPFILEHEADER))) << pic;
      BITMAPINFOHEADER bi{};
      ASSERT_GE(got.size(), sizeof bi);
      std::memcpy(&bi, got.data(), sizeof bi);
      EXPECT_EQ(std::make_tuple(bi.biWidth, bi.biHeight, bi.biBitCount), std::make_tuple(side, side, WORD{32})) << pic;
    }
  }

  // One cursor image, 32x32 at 1 bpp, hot spot 12,9.
  const std::string group = Data(RT_GROUP_CURSOR, "hand");
  // The 6-byte header plus one 14-byte entry is the least that holds the single entry read below.
  ASSERT_GE(group.size(), 6u + 14u);
  GroupHeader h;
  std::memcpy(&h, group.data(), sizeof h);
  EXPECT_EQ(h.count, 1);
  WORD id;
  // The entry's id is its last WORD: the header's 6 bytes plus the entry's first 12 bytes put it
  // at offset 18.
  std::memcpy(&id, group.data() + 6 + 12, sizeof id);
  const std::string cur = Data(RT_CURSOR, MAKEINTRESOURCEA(id));
  ASSERT_GE(cur.size(), 4 + sizeof(BITMAPINFOHEADER));
  WORD hot[2];
  // An RT_CURSOR image starts with the hot spot as two WORDs, x then y, and its bitmap header
  // follows at offset 4.
  std::memcpy(hot, cur.data(), sizeof hot);
  EXPECT_EQ(hot[0], 12);
  EXPECT_EQ(hot[1], 9);
  BITMAPINFOHEADER bi{};
  std::memcpy(&bi, cur.data() + 4, sizeof bi);
  // The 64 is twice the 32-pixel side, as in the icon images.
  EXPECT_EQ(std::make_tuple(bi.biWidth, bi.biHeight, bi.biBitCount), std::make_tuple(32L, 64L, WORD{1}));
  const std::string ico = file("hand.cur");
  // In the .cur file, the first directory entry's image offset is a DWORD at byte 18 (6 + 12), so
  // 22 bytes is the least that holds it.
  ASSERT_GT(ico.size(), 22u);
  DWORD offset;
  std::memcpy(&offset, ico.data() + 18, sizeof offset);
  // With one image, the resource after its 4 hot-spot bytes must equal the file from that offset
  // to its end.
  EXPECT_EQ(cur.substr(4), ico.substr(offset));
}

TEST_F(ProgramResources, VersionRecord) {
  EXPECT_NE(FindResourceExA(module, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), kUsEnglish), nullptr);  // RT_VERSION
  DWORD ignored = 0;
  // Reads the version record from the file on disk, apart from the module loaded for the other
  // tests.
  const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* ffi = nullptr;
  UINT len = 0;
  // The root query "\" returns the fixed-size part of the record.
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&ffi), &len));
  EXPECT_EQ(ffi->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(ffi->dwFileVersionMS, 0x00010000u);  // 1.0
  EXPECT_EQ(ffi->dwFileVersionLS, 0x00000000u);  // .0.0
  EXPECT_EQ(ffi->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(ffi->dwProductVersionLS, 0x00000000u);
  EXPECT_EQ(ffi->dwFileType, static_cast<DWORD>(VFT_APP));

  WORD* tr = nullptr;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr), &len));
  // A translation is two WORDs, language then code page, so 4 bytes means exactly one pair.
  ASSERT_EQ(len, 4u);  // one translation
  EXPECT_EQ(tr[0], 0x0409);
  // 1200 is the UTF-16 code page.
  EXPECT_EQ(tr[1], 1200);

  const std::pair<const char*, const char*> strings[] = {
      {"FileVersion", "1.00"},         {"ProductVersion", "1.00"},          {"ProductName", "Quillmoss"},
      {"InternalName", "Quillmoss"},   {"FileDescription", "Quillmoss"},    {"OriginalFilename", "quillmoss.exe"}};
  for (const auto& [key, want] : strings) {
    char* value = nullptr;
    // "040904B0" joins language 0409 and code page 1200 (0x04B0 in hex), the pair read above, so
    // the lookup uses the table that translation names.
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + key;
    ASSERT_TRUE(VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &len)) << key;
    EXPECT_STREQ(value, want) << key;
  }
}

// The attributes of an XML start tag that begins at `at`.
std::map<std::string, std::string> Attributes(const std::string& xml, size_t at) {
  // Example: on <x level="asInvoker" uiAccess="false"/>, p starts at the space before level, each
  // pass takes the text up to '=' as the name and the text between the next two double quotes as
  // the value, and the search for '=' past '>' ends the loop.
  std::map<std::string, std::string> out;
  const size_t end = xml.find('>', at);
  size_t p = xml.find(' ', at);
  // When `at` is npos, both searches also give npos, the loop is skipped, and a later .at() on the
  // empty map throws std::out_of_range, failing the test.
  while (p < end) {
    const size_t eq = xml.find('=', p);
    if (eq >= end) break;
    const size_t q1 = xml.find('"', eq), q2 = xml.find('"', q1 + 1);
    std::string name = xml.substr(p, eq - p);
    // Strips the separating whitespace, because p points just past the previous value's closing
    // quote.
    name.erase(0, name.find_first_not_of(" \t\r\n"));
    out[name] = xml.substr(q1 + 1, q2 - q1 - 1);
    p = q2 + 1;
  }
  return out;
}

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  // Each search resumes one past the last hit, so overlapping hits are counted too.
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST_F(ProgramResources, ManifestNamesTheProgramAndCommonControls6) {
  const std::string xml = Data(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1));  // RT_MANIFEST
  ASSERT_FALSE(xml.empty());
  // rfind from position 0 only matches at the very start, so nothing may come before the XML
  // declaration.
  EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
  EXPECT_EQ(xml.find('@'), std::string::npos) << "unconfigured template";

  const size_t dep = xml.find("<dependency>");
  ASSERT_NE(dep, std::string::npos);
  EXPECT_EQ(Count(xml, "<dependency>"), 1u);
  EXPECT_EQ(Count(xml, "<dependentAssembly>"), 1u);
  // Exactly two identities: the program's own and the one inside the single dependency.
  EXPECT_EQ(Count(xml, "<assemblyIdentity"), 2u);
  // Run with the user's own rights, so that no write is virtualised.
  EXPECT_EQ(Count(xml, "<requestedExecutionLevel"), 1u);
  EXPECT_EQ(Attributes(xml, xml.find("<requestedExecutionLevel")).at("level"), "asInvoker");

  const auto self = Attributes(xml, xml.find("<assemblyIdentity"));
  // The first identity must precede <dependency>, so `self` is the program's own and not the
  // dependency's.
  EXPECT_LT(xml.find("<assemblyIdentity"), dep);
  EXPECT_EQ(self.at("version"), "1.0.0.0");
  EXPECT_EQ(self.at("processorArchitecture"), "X86");
  EXPECT_EQ(self.at("type"), "win32");

  // Searching from dep picks the identity inside the dependency. Comparing whole maps also rejects
  // any extra or missing attribute.
  const auto cc = Attributes(xml, xml.find("<assemblyIdentity", dep));
  const std::map<std::string, std::string> want = {{"type", "win32"},
                                                   {"name", "Microsoft.Windows.Common-Controls"},
                                                   {"version", "6.0.0.0"},
                                                   {"processorArchitecture", "X86"},
                                                   {"publicKeyToken", "6595b64144ccf1df"},
                                                   {"language", "*"}};
  EXPECT_EQ(cc, want);
}

// The tool's own record: the program's numbers and product, its own
// description and file names; and its manifest: run as the user who starts
// it, on the Windows versions the read-me names, with no window classes.
TEST(ToolResources, VersionRecordAndManifest) {
  const std::string tool = Env("QM_TOOL");
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(tool.c_str(), &ignored);
  // There is no fixture here, so a missing or empty QM_TOOL fails at this check.
  ASSERT_GT(size, 0u) << "no version record in QM_TOOL=" << tool;
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(tool.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* ffi = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&ffi), &len));
  EXPECT_EQ(ffi->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(ffi->dwFileVersionLS, 0x00000000u);
  EXPECT_EQ(ffi->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(ffi->dwFileType, static_cast<DWORD>(VFT_APP));
  const std::pair<const char*, const char*> strings[] = {{"FileVersion", "1.00"},
                                                         {"ProductVersion", "1.00"},
                                                         {"ProductName", "Quillmoss"},
                                                         {"CompanyName", "The Quillmoss developers"},
                                                         {"InternalName", "quillmoss-run"},
                                                         {"FileDescription", "Quillmoss command-line tool"},
                                                         {"OriginalFilename", "quillmoss-run.exe"}};
  for (const auto& [key, want] : strings) {
    char* value = nullptr;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + key;
    ASSERT_TRUE(VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &len)) << key;
    EXPECT_STREQ(value, want) << key;
  }

  HMODULE m = LoadLibraryExA(tool.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(m, nullptr);
  HRSRC r = FindResourceExA(m, MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1), kUsEnglish);  // RT_MANIFEST
  ASSERT_NE(r, nullptr);
  // Copied into a string before FreeLibrary, because the locked pointer points into the mapped
  // module, which FreeLibrary unmaps.
  const std::string xml(static_cast<const char*>(LockResource(LoadResource(m, r))), SizeofResource(m, r));
  FreeLibrary(m);
  EXPECT_EQ(xml.find('@'), std::string::npos) << "unconfigured template";
  const auto self = Attributes(xml, xml.find("<assemblyIdentity"));
  EXPECT_EQ(self.at("version"), "1.0.0.0");
  EXPECT_EQ(Attributes(xml, xml.find("<requestedExecutionLevel")).at("level"), "asInvoker");
  for (const char* os : {"35138b9a-5d96-4fbd-8e2d-a2440225f93a", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
                         "1f676c76-80e1-4239-95bb-83d0f6d0da78", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"})
    EXPECT_NE(xml.find(std::string("<supportedOS Id=\"{") + os + "}\"/>"), std::string::npos) << os;
  // No <dependency> element means the tool's manifest names no other assembly.
  EXPECT_EQ(xml.find("<dependency>"), std::string::npos);
}

}  // namespace
