// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/registry/HiveFile.h"
#include "platform/registry/RegFileFormat.h"
#include "platform/registry/RegistryApi.h"
#include "platform/rtl/Streams.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace glyx {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Returns the file's bytes unchanged as a string, so tests can search it or compare it whole.
std::string ReadText(const fs::path &File) {
  const Bytes bytes = ReadFileBytes(File);
  return std::string(bytes.begin(), bytes.end());
}

class RegistryTest : public ::testing::Test {
protected:
  test::TempTree tree;
  const fs::path dir = tree.Root();
  void SetUp() override { SetRegistryRoot(dir); }
  void TearDown() override { ResetRegistryRoot(); }
  void WriteFile(const std::string &Name, const std::string &Text) { tree.AddFile(Name, Text); }
  // Forgets every cached hive, as a new process would.
  void Restart() { SetRegistryRoot(dir); }

  HKEY Create(HKEY Root, std::u16string_view Path) {
    HKEY key{};
    EXPECT_EQ(RegCreateKeyExW(Root, Path, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    return key;
  }
  // Failures are reported against the value name, and an empty vector comes back, so the test
  // continues with a mismatch rather than stopping.
  Bytes Query(HKEY Key, std::u16string_view Name, DWORD *Type = nullptr) {
    Bytes data;
    EXPECT_EQ(RegQueryValueExW(Key, Name, Type, &data), ERROR_SUCCESS) << ToString(Name);
    return data;
  }
  // Cuts each UTF-16 unit to a char; it is only used to label failure messages.
  static std::string ToString(std::u16string_view s) { return std::string(s.begin(), s.end()); }
};

TEST_F(RegistryTest, EveryValueTypeSurvivesTheFile) {
  // A 70-byte binary value whose bytes are i * 7, truncated to 8 bits. It must come back byte for
  // byte.
  Bytes longBinary(70);
  for (std::size_t i = 0; i < longBinary.size(); ++i)
    longBinary[i] = static_cast<std::uint8_t>(i * 7);
  // A REG_MULTI_SZ in UTF-16LE: the strings a and b, each ending in NUL, then the empty string
  // that ends the list.
  const Bytes multi = {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0};
  const struct {
    std::u16string Name;
    DWORD Type;
    Bytes Data;
  } values[] = {
      {u"Path", REG_SZ, RegStringData(u"c:\\")},
      {u"Quote \"and\" \\slash", REG_SZ, RegStringData(u"say \"hi\" \\\\server")},
      {u"Unicode", REG_SZ, RegStringData(u"Ärger \u4e2d \U0001F600")},
      {u"Empty", REG_SZ, RegStringData(u"")},
      {u"", REG_SZ, RegStringData(u"the default")},
      {u"TwoLines", REG_SZ, RegStringData(u"one\ntwo")},
      {u"Unterminated", REG_SZ, {'x', 0}},
      {u"Odd", REG_SZ, {'x'}},
      {u"Expand", REG_EXPAND_SZ, RegStringData(u"%SystemRoot%\\x.dll")},
      {u"ThemeColor", REG_DWORD, RegDwordData(10114859)},
      {u"MinusOne", REG_DWORD, RegDwordData(0xFFFFFFFF)},
      {u"Big", REG_QWORD, RegQwordData(4294967296ull)},
      {u"Float", REG_BINARY, longBinary},
      {u"Multi", REG_MULTI_SZ, multi},
      {u"None", REG_NONE, {}},
      {u"ShortDword", REG_DWORD, {1, 2}},
      {u"Odd type", 0x12345, {9}},
  };
  // The key is created here and reused below, so every value in the table lands in this one key.
  const HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Orvanta\\Glyphary\\5.x\\Settings");
  for (const auto &v : values)
    ASSERT_EQ(RegSetValueExW(key, v.Name, v.Type, v.Data), ERROR_SUCCESS) << ToString(v.Name);
  RegCloseKey(key);

  const std::string text = ReadText(dir / "user.reg");
  // rfind with position 0 only matches at the start, so this checks that the file begins with the
  // header line.
  EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
  // 10114859 is 0x009A572B, written as eight lower-case hex digits. 2^32 as a QWORD is the
  // little-endian bytes 00,00,00,00,01,00,00,00. The unnamed value is written as @, and an unknown
  // type as hex(12345).
  for (const char *line : {"[HKEY_CURRENT_USER\\Software\\Orvanta\\Glyphary\\5.x\\Settings]\n",
                           "\"Path\"=\"c:\\\\\"\n", "\"ThemeColor\"=dword:009a572b\n",
                           "\"Big\"=hex(b):00,00,00,00,01,00,00,00\n", "@=\"the default\"\n",
                           "\"Expand\"=hex(2):", "\"Float\"=hex:00,07,", ",\\\n  ",
                           "\"None\"=hex(0):\n", "\"Odd type\"=hex(12345):09\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  // Dropping the cached hive forces every value below to come from the file text just checked.
  Restart();
  HKEY read{};
  // The path differs from the created one only in case, so key names must compare without regard
  // to case.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\ORVANTA\\glyphary\\5.X\\settings", 0,
                          KEY_READ, &read),
            ERROR_SUCCESS);
  for (const auto &v : values) {
    DWORD type = 0;
    EXPECT_EQ(Query(read, v.Name, &type), v.Data) << ToString(v.Name);
    EXPECT_EQ(type, v.Type) << ToString(v.Name);
  }
  std::u16string name;
  EXPECT_EQ(RegEnumValueW(read, 0, &name, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(name, u"Path") << "values keep the order they were set in";
  // Index 17, one past the last of the 17 values, ends the enumeration.
  EXPECT_EQ(RegEnumValueW(read, std::size(values), &name, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(read);
}

TEST_F(RegistryTest, KeysAreCreatedFoundEnumeratedAndDeleted) {
  const HKEY root = Create(HKEY_CURRENT_USER, u"Software\\Test");
  DWORD disposition = 0;
  HKEY key{};
  // The path gamma\deep creates both levels at once, and each call reports a new key.
  for (const char16_t *name : {u"beta", u"Alpha", u"gamma\\deep"}) {
    ASSERT_EQ(RegCreateKeyExW(root, name, KEY_WRITE, &key, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
  }
  // BETA matches the existing beta, so it is opened, not created again.
  ASSERT_EQ(RegCreateKeyExW(root, u"BETA", KEY_WRITE, &key, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);

  std::vector<std::u16string> names;
  std::u16string name;
  for (DWORD i = 0; RegEnumKeyExW(root, i, &name) == ERROR_SUCCESS; ++i)
    names.push_back(name);
  // Only direct sub-keys are listed, sorted without regard to case, each with the case it was
  // created with.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));

  // RegDeleteKeyW only removes a key with no sub-keys; RegDeleteTreeW below removes gamma along
  // with deep.
  EXPECT_EQ(RegDeleteKeyW(root, u"gamma"), ERROR_ACCESS_DENIED) << "it has a sub-key";
  EXPECT_EQ(RegDeleteKeyW(root, u"ALPHA"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(root, u"alpha"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTreeW(root, u"gamma"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(root, u"gamma\\deep", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);

  const HKEY beta = Create(root, u"beta");
  EXPECT_EQ(RegSetValueExW(beta, u"v", REG_DWORD, RegDwordData(1)), ERROR_SUCCESS);
  // Value names match without regard to case, so V deletes v and the second delete finds nothing.
  EXPECT_EQ(RegDeleteValueW(beta, u"V"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(beta, u"v"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(root, u"beta"), ERROR_SUCCESS);
  // A handle to a deleted key refuses writes but is still closed once; a second close reports an
  // invalid handle.
  EXPECT_EQ(RegSetValueExW(beta, u"v", REG_DWORD, RegDwordData(1)), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(beta), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(beta), ERROR_INVALID_HANDLE);

  // Empty path segments (a doubled, leading or trailing pair of backslashes) and a newline in a
  // name are refused.
  for (const char16_t *bad : {u"a\\\\b", u"\\\\a", u"a\\\\", u"new\nline"})
    EXPECT_EQ(RegCreateKeyExW(root, bad, KEY_WRITE, &key), ERROR_INVALID_PARAMETER)
        << ToString(bad);
  // A value name with a newline is refused as well.
  EXPECT_EQ(RegSetValueExW(root, u"two\nlines", REG_SZ, RegStringData(u"")),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(root);
}

TEST_F(RegistryTest, TheMachineHiveIsReadOnly) {
  const std::string system = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows "
                             "NT\\CurrentVersion\\Windows]\n"
                             "\"GDIProcessHandleQuota\"=dword:00002710\n";
  WriteFile("system.reg", system);
  HKEY key{};
  // A single leading backslash and KEY_WOW64_64KEY are both accepted. dword 00002710 reads as
  // 10000.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                          u"\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows", 0,
                          KEY_READ | KEY_WOW64_64KEY, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(Query(key, u"GDIProcessHandleQuota"), RegDwordData(10000));
  // The machine hive refuses every change: value writes here, and write-access opens, key creation
  // and tree deletion below.
  EXPECT_EQ(RegSetValueExW(key, u"x", REG_DWORD, RegDwordData(1)), ERROR_ACCESS_DENIED);
  RegCloseKey(key);

  HKEY denied{};
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_WRITE, &denied),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\New", KEY_READ, &denied),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE"), ERROR_ACCESS_DENIED);
  // The machine file is left byte for byte, and no user file appears because nothing was written.
  EXPECT_EQ(ReadText(dir / "system.reg"), system);
  EXPECT_FALSE(fs::exists(dir / "user.reg"));
}

// HKEY_CLASSES_ROOT shows Software\Classes from both hives. Where both hold a value the user's
// wins: .ico's default is myicons, but Content Type comes from the machine.
TEST_F(RegistryTest, ClassesRootMergesBothHivesAndWritesToTheUsers) {
  WriteFile("system.reg", "Windows Registry Editor Version 5.00\n\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Classes\\.ico]\n@=\"icofile\"\n"
                          "\"Content Type\"=\"image/x-icon\"\n\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Classes\\icofile\\DefaultIcon]\n"
                          "@=\"%1\"\n");
  WriteFile("user.reg", "Windows Registry Editor Version 5.00\n\n"
                        "[HKEY_CURRENT_USER\\Software\\Classes\\.ico]\n@=\"myicons\"\n\n"
                        "[HKEY_CURRENT_USER\\Software\\Classes\\.txt]\n");
  HKEY ico{};
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u".ico", 0, KEY_READ, &ico), ERROR_SUCCESS);
  EXPECT_EQ(RegStringFromData(Query(ico, u"")), u"myicons") << "the user's value wins";
  EXPECT_EQ(RegStringFromData(Query(ico, u"Content Type")), u"image/x-icon");
  RegCloseKey(ico);

  std::vector<std::u16string> names;
  std::u16string name;
  for (DWORD i = 0; RegEnumKeyExW(HKEY_CLASSES_ROOT, i, &name) == ERROR_SUCCESS; ++i)
    names.push_back(name);
  // Enumeration lists the union once: .ico from both hives, .txt only from the user's, icofile
  // only from the machine's.
  EXPECT_EQ(names, (std::vector<std::u16string>{u".ico", u".txt", u"icofile"}));

  HKEY icon{};
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"icofile\\DefaultIcon", 0, KEY_ALL_ACCESS, &icon),
            ERROR_SUCCESS);
  EXPECT_EQ(RegStringFromData(Query(icon, u"")), u"%1");
  // A write to a key the machine hive holds succeeds here and lands in the user's file under
  // Software\Classes.
  ASSERT_EQ(RegSetValueExW(icon, u"", REG_SZ, RegStringData(u"x.dll,-4")), ERROR_SUCCESS);
  EXPECT_EQ(RegStringFromData(Query(icon, u"")), u"x.dll,-4");
  RegCloseKey(icon);
  EXPECT_NE(
      ReadText(dir / "user.reg")
          .find("[HKEY_CURRENT_USER\\Software\\Classes\\icofile\\DefaultIcon]\n@=\"x.dll,-4\""),
      std::string::npos);
  EXPECT_EQ(ReadText(dir / "system.reg").find("x.dll"), std::string::npos);
}

TEST_F(RegistryTest, ADamagedHiveIsKeptAsideAndAFreshOneStarted) {
  // dword:xyz is not hex, so this text must be treated as damage.
  const std::string damaged = "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Orvanta]\n\"Broken\"=dword:xyz\n";
  // Both a read and a write as the first call must notice the damage, move the file aside and
  // carry on.
  for (bool writeFirst : {false, true}) {
    SCOPED_TRACE(writeFirst ? "first call writes" : "first call reads");
    WriteFile("user.reg", damaged);
    HKEY key{};
    if (writeFirst) {
      EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Fresh", KEY_WRITE, &key),
                ERROR_SUCCESS);
      RegCloseKey(key);
    } else {
      // The damaged file is not read, so the fresh hive has no such key.
      EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Orvanta", 0, KEY_READ, &key),
                ERROR_FILE_NOT_FOUND);
    }
    std::vector<fs::path> aside;
    for (const auto &entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().rfind("user.reg.damaged-", 0) == 0)
        aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), damaged);
    // Removing both files and restarting gives the second round the same starting point.
    fs::remove(aside[0]);
    fs::remove(dir / "user.reg");
    Restart();
  }
}

// A settings file larger than any the program writes is damage: kept aside unread, and the
// program starts on defaults.
TEST_F(RegistryTest, AnOversizedHiveIsKeptAsideUnread) {
  WriteFile("user.reg", "Windows Registry Editor Version 5.00\n");
  // One byte over MaxHiveFileBytes; the file is resized without writing data.
  fs::resize_file(dir / "user.reg", MaxHiveFileBytes + 1); // sparse: costs no disk
  HKEY key{};
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // The oversized file is moved aside rather than read, and no user.reg is left.
  EXPECT_FALSE(RegistryUserFileSetAside().empty());
  EXPECT_FALSE(fs::exists(dir / "user.reg"));
}

// Another program that keeps the hive's lock makes a change fail after a short wait, instead of
// hanging the caller; once the lock is free the change goes through.
TEST_F(RegistryTest, AHeldLockFailsTheChangeInsteadOfWaitingForever) {
  const HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Test");
  // flock locks belong to the open file description, so this separate open conflicts with the
  // registry's own lock even within one process.
  const int other = ::open((dir / "user.reg.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  EXPECT_EQ(RegSetValueExW(key, u"Value", REG_DWORD, RegDwordData(1)), ERROR_CANTWRITE);
  ::close(other);
  // With the lock released, the same write goes through.
  EXPECT_EQ(RegSetValueExW(key, u"Value", REG_DWORD, RegDwordData(1)), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, AFailedWriteLeavesThePreviousFileWhole) {
  const HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Test");
  ASSERT_EQ(RegSetValueExW(key, u"Kept", REG_DWORD, RegDwordData(7)), ERROR_SUCCESS);
  const std::string before = ReadText(dir / "user.reg");

  // A child whose files may not grow beyond the current hive: the write cannot finish.
  const pid_t child = ::fork();
  // The child stands in for a process whose write fails. Its exit code tells the parent whether it
  // got ERROR_CANTWRITE.
  if (child == 0) {
    // With SIGXFSZ ignored, writing past the size limit fails with an error instead of killing the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit allows only 16 bytes more than the current file, far less than a 4096-byte binary
    // value needs in hex.
    const rlimit limit{before.size() + 16, before.size() + 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // _exit skips atexit handlers and gtest teardown, which belong to the parent process.
    const LSTATUS status = RegSetValueExW(key, u"Large", REG_BINARY, Bytes(4096, 1));
    ::_exit(status == ERROR_CANTWRITE ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The old file is left exactly as it was, and only user.reg and its lock file remain in the
  // directory.
  EXPECT_EQ(ReadText(dir / "user.reg"), before);
  for (const auto &entry : fs::directory_iterator(dir))
    EXPECT_TRUE(entry.path().filename() == "user.reg" || entry.path().filename() == "user.reg.lock")
        << entry.path();
  RegCloseKey(key);
}

// Three processes each write 15 differently named values to one key at once; all 45 must be in the
// file afterwards.
TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  constexpr int kWriters = 3, kValues = 15;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = ::fork();
    if (child == 0) {
      // Each child starts its own view of the registry, as a new process would.
      SetRegistryRoot(dir);
      HKEY key{};
      bool ok = RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Race", KEY_WRITE, &key) == 0;
      for (int i = 0; i < kValues; ++i) {
        std::string name = "w" + std::to_string(w) + "v" + std::to_string(i);
        ok &= RegSetValueExW(key, std::u16string(name.begin(), name.end()), REG_DWORD,
                             RegDwordData(static_cast<std::uint32_t>(i))) == ERROR_SUCCESS;
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  // Meanwhile every complete look at the file is a whole hive.
  for (int look = 0; look < 200; ++look)
    if (fs::exists(dir / "user.reg")) {
      // The parent reads the file while the children write. Every read must parse as a complete
      // hive, never a half-written one.
      const Bytes bytes = ReadFileBytes(dir / "user.reg");
      EXPECT_NO_THROW(ParseRegFile(bytes, u"HKEY_CURRENT_USER"));
    }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  HKEY key{};
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Race", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD count = 0;
  while (RegEnumValueW(key, count, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
    ++count;
  // 3 * 15 = 45 values: no writer overwrote another's additions.
  EXPECT_EQ(count, DWORD(kWriters * kValues));
  RegCloseKey(key);
}

TEST(RegFile, ReadsTheFormsOfTheFormat) {
  // This text uses a UTF-8 byte-order mark, CRLF line ends, a comment, hex continued over three
  // lines, an upper-case DWORD and a lone backslash inside a string that stays as it is.
  const std::string utf8 = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
                           "; a comment\r\n"
                           "[HKEY_CURRENT_USER\\A]\r\n"
                           "\"Bin\"=hex:01,02,\\\r\n"
                           "  03,\\\r\n"
                           "  04\r\n"
                           "\"D\"=DWORD:FF\r\n"
                           "\"Lone\"=\"c:\\dir\"\r\n"
                           "[HKEY_CURRENT_USER\\A\\Empty]\r\n";
  const RegKey root = ParseRegFile(Bytes(utf8.begin(), utf8.end()), u"HKEY_CURRENT_USER");
  const RegKey *a = root.FindKey(u"a");
  ASSERT_TRUE(a);
  // Bin is found as bin, and its three continued lines join into 1, 2, 3, 4.
  EXPECT_EQ(a->FindValue(u"bin")->Data, (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(a->FindValue(u"D")->Data, RegDwordData(255));
  EXPECT_EQ(RegStringFromData(a->FindValue(u"Lone")->Data), u"c:\\dir");
  EXPECT_TRUE(a->FindKey(u"Empty"));

  // The same hive as UTF-16LE with a byte-order mark, as exported on Windows.
  Bytes utf16 = {0xFF, 0xFE};
  for (char16_t c :
       std::u16string(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\"
                      u"\u00C4]\r\n@=\"\u00E4\"\r\n")) {
    // Each UTF-16 unit is pushed low byte first, which makes UTF-16LE after the FF FE mark.
    utf16.push_back(static_cast<std::uint8_t>(c));
    utf16.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  const RegKey wide = ParseRegFile(utf16, u"HKEY_CURRENT_USER");
  // The key created as the capital letter is found under the small one, so case folding goes
  // beyond ASCII.
  ASSERT_TRUE(wide.FindKey(u"\u00E4")) << "names compare without regard to case";
  EXPECT_EQ(RegStringFromData(wide.FindKey(u"\u00C4")->FindValue(u"")->Data), u"\u00E4");
  // Empty input gives an empty root, not an error.
  EXPECT_EQ(ParseRegFile({}, u"HKEY_CURRENT_USER"), RegKey{});
}

TEST(RegFile, RejectsWhatIsNoHive) {
  const std::string header = "Windows Registry Editor Version 5.00\n";
  for (const std::string &text : {
           // Each text must be refused. The cases are the older header, a value before any key,
           // another root, a misspelled root, an empty segment, an unclosed bracket, the deletion
           // forms, a nine-digit dword, a bad hex digit, a continuation at the end, an unclosed
           // string, text after a closing quote, an unquoted name, and bad bytes.
           std::string("REGEDIT4\n"),
           header + "\"v\"=dword:1\n",
           header + "[HKEY_LOCAL_MACHINE\\A]\n",
           header + "[HKEY_CURRENT_USERS\\A]\n",
           header + "[HKEY_CURRENT_USER\\A\\\\B]\n",
           header + "[HKEY_CURRENT_USER\\A\n",
           header + "[-HKEY_CURRENT_USER\\A]\n",
           header + "[HKEY_CURRENT_USER\\A]\n\"v\"=-\n",
           header + "[HKEY_CURRENT_USER\\A]\n\"v\"=dword:123456789\n",
           header + "[HKEY_CURRENT_USER\\A]\n\"v\"=hex:1g\n",
           header + "[HKEY_CURRENT_USER\\A]\n\"v\"=hex:01,\\",
           header + "[HKEY_CURRENT_USER\\A]\n\"v\"=\"open\n",
           header + "[HKEY_CURRENT_USER\\A]\n\"v\"=\"a\"b\n",
           header + "[HKEY_CURRENT_USER\\A]\nv=1\n",
           std::string("Windows Registry Editor Version 5.00\n\xC3\x28"),
       })
    EXPECT_THROW(ParseRegFile(Bytes(text.begin(), text.end()), u"HKEY_CURRENT_USER"),
                 ERegFileDamaged)
        << text;
}

TEST(RegFile, KeysDeeperThanTheBoundAreDamageAndWideKeysRoundTrip) {
  // Builds a key path of Depth levels of k below the root, with one value at the bottom.
  const auto nested = [](std::size_t Depth) {
    std::string text = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER";
    for (std::size_t i = 0; i < Depth; ++i)
      text += "\\k";
    return text + "]\n\"v\"=dword:00000001\n";
  };
  // MaxKeyDepth levels is the deepest accepted; 100000 levels must be refused as damage.
  const std::string deepest = nested(MaxKeyDepth), tooDeep = nested(100000);
  const RegKey root = ParseRegFile(Bytes(deepest.begin(), deepest.end()), u"HKEY_CURRENT_USER");
  const std::string written = FormatRegFile(root, u"HKEY_CURRENT_USER");
  EXPECT_EQ(ParseRegFile(Bytes(written.begin(), written.end()), u"HKEY_CURRENT_USER"), root);
  EXPECT_THROW(ParseRegFile(Bytes(tooDeep.begin(), tooDeep.end()), u"HKEY_CURRENT_USER"),
               ERegFileDamaged);

  // A deep chain of long names is written as its one line, not a line per level that repeats
  // the whole path: the file stays the size of what it holds.
  std::string chain = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER";
  // 400 names of 250 letters make a path of about 100,000 characters. Repeating the whole path at
  // every level would come to roughly 400 * 401 / 2 * 251 ≈ 20 million.
  for (int i = 0; i < 400; ++i)
    chain += "\\" + std::string(250, static_cast<char>('a' + i % 26));
  chain += "]\n\"v\"=dword:00000001\n";
  const RegKey deep = ParseRegFile(Bytes(chain.begin(), chain.end()), u"HKEY_CURRENT_USER");
  const std::string deepText = FormatRegFile(deep, u"HKEY_CURRENT_USER");
  EXPECT_LT(deepText.size(), 2 * chain.size());
  EXPECT_EQ(ParseRegFile(Bytes(deepText.begin(), deepText.end()), u"HKEY_CURRENT_USER"), deep);

  // Many sub-keys, created against their order, and many values in one key.
  const auto numbered = [](const char16_t *Prefix, int Number) {
    const std::string digits = std::to_string(Number);
    return Prefix + std::u16string(digits.begin(), digits.end());
  };
  RegKey wide;
  // Created from 20000 down to 1, odd numbers with k and even with K, so sorting cannot rely on
  // creation order or case.
  for (int i = 20000; i > 0; --i)
    wide.CreateKey(numbered(i % 2 ? u"k" : u"K", i)).SetValue({u"v", REG_DWORD, {1, 0, 0, 0}});
  RegKey &values = wide.CreateKey(u"Values");
  for (int i = 0; i < 20000; ++i)
    values.SetValue(
        {numbered(u"Value", i), REG_DWORD, RegDwordData(static_cast<std::uint32_t>(i))});
  const std::string text = FormatRegFile(wide, u"HKEY_CURRENT_USER");
  const RegKey read = ParseRegFile(Bytes(text.begin(), text.end()), u"HKEY_CURRENT_USER");
  EXPECT_EQ(read, wide);
  // 20000 numbered keys plus Values.
  EXPECT_EQ(read.SubKeys().size(), 20001u);
  // k1 comes first in a case-blind name order, although it was created last.
  EXPECT_EQ(read.SubKeys().begin()->second.Name(), u"k1");
  // Values are kept in the order they were set, so Value12345 sits at index 12345.
  EXPECT_EQ(read.FindKey(u"VALUES")->Values()[12345].Name, u"Value12345") << "in order of setting";
}

TEST(RegKey, ValuesKeepTheirPlaceAndTheirFirstCase) {
  RegKey key;
  for (const char16_t *name : {u"One", u"Two", u"Three", u"Four"})
    key.SetValue({name, REG_DWORD, RegDwordData(1)});
  // Setting TWO replaces Two's type and data in place, but keeps its position and its first
  // spelling.
  key.SetValue({u"TWO", REG_SZ, RegStringData(u"2")});
  // Removal matches without regard to case; once the value is gone, a second removal reports
  // false.
  EXPECT_TRUE(key.RemoveValue(u"one"));
  EXPECT_FALSE(key.RemoveValue(u"One"));
  key.SetValue({u"Five", REG_DWORD, RegDwordData(5)});
  std::vector<std::u16string> names;
  for (const RegValue &value : key.Values())
    names.push_back(value.Name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Two", u"Three", u"Four", u"Five"}));
  EXPECT_EQ(key.FindValue(u"two")->Type, REG_SZ);
  // After One is removed, the remaining values are Two, Three and Four, so FOUR is found at index
  // 2.
  EXPECT_EQ(key.FindValue(u"FOUR"), &key.Values()[2]);
  EXPECT_EQ(key.FindValue(u"one"), nullptr);
}

TEST_F(RegistryTest, KeysDeeperThanTheFileHoldsAreRefused) {
  // Software plus MaxKeyDepth - 1 levels of k make a key exactly MaxKeyDepth levels below the hive
  // root.
  std::u16string path = u"Software";
  for (std::size_t depth = 1; depth < MaxKeyDepth; ++depth)
    path += u"\\k";
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, KEY_WRITE, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCreateKeyExW(key, u"one more", KEY_WRITE, &key), ERROR_INVALID_PARAMETER);
  // substr(9) drops "Software\" (8 letters and a backslash). Under HKEY_CLASSES_ROOT the path
  // gains Software\Classes, so it goes past the bound.
  EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.substr(9), KEY_WRITE, &key),
            ERROR_INVALID_PARAMETER)
      << "class keys lie two levels down in the user's hive";
  // A value at the deepest allowed key is written normally.
  EXPECT_EQ(RegSetValueExW(key, u"v", REG_DWORD, RegDwordData(1)), ERROR_SUCCESS);
  Restart();
  HKEY read{};
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &read), ERROR_SUCCESS);
  EXPECT_EQ(Query(read, u"v"), RegDwordData(1));
  // After the restart the file holding the deepest key reads back whole, so nothing was set aside.
  EXPECT_EQ(RegistryUserFileSetAside(), fs::path());
}

} // namespace
} // namespace glyx
