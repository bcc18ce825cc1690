// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The version resource of a module as glyx icons and glyx pe show it.
#include "support/VersionResource.h"
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::vector<std::string> Strings = {
    "CompanyName=Maker Ltd",   "FileDescription=Wine Registry Editor",
    "ProductName=Wine",        "LegalCopyright=© 2026 Maker",
    "FileVersion=8.0 (build)", "ProductVersion=8.0"};

// Builds a module with one 16 x 16, 4-bit icon in group 1 and the given bytes as a version
// resource of type 16, name 1, language 1033.
test::Bytes ModuleWith(test::Bytes Version) {
  return test::IconModule({{u"1", {test::BitmapImage(16, 16, 4)}}}, {},
                          {{u"16", u"1", 1033, std::move(Version)}});
}

// Replaces the UTF-16 text From with To (as long) in Bytes.
void ReplaceText(test::Bytes &Bytes, std::u16string_view From, std::u16string_view To) {
  // Encodes each UTF-16 code unit as two bytes, low byte first, which is the byte form that the
  // search below looks for.
  const auto bytes = [](std::u16string_view Text) {
    test::Bytes out;
    for (const char16_t c : Text)
      out.insert(out.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
    return out;
  };
  const test::Bytes from = bytes(From), to = bytes(To);
  // Overwrites the first match in place without resizing, so To must be as long as From; if From
  // is absent, the ASSERT fails the test and returns early.
  const auto at = std::search(Bytes.begin(), Bytes.end(), from.begin(), from.end());
  ASSERT_NE(at, Bytes.end());
  std::copy(to.begin(), to.end(), at);
}

class VersionResource : public testing::Test {
protected:
  // Runs glyx, expects exit status 0 and parses standard output as JSON; output that is not JSON
  // throws and fails the test.
  json Json(const std::vector<std::string> &Args) {
    const test::RunResult r = test::RunGlyx(Args, tree.Root());
    EXPECT_EQ(r.Status, 0) << r.Err;
    return json::parse(r.Out);
  }
  test::TempTree tree;
};

TEST_F(VersionResource, IconsAndPeShowProductDescriptionCompanyAndVersions) {
  const fs::path module = test::WriteFile(tree.Path("regedit.exe"),
                                          ModuleWith(test::VersionResource("8.0.1.2", Strings)));
  const json expected = {{"productName", "Wine"},
                         {"description", "Wine Registry Editor"},
                         {"company", "Maker Ltd"},
                         {"copyright", "© 2026 Maker"},
                         {"fileVersion", "8.0.1.2"},
                         {"productVersion", "8.0.1.2"},
                         {"fileVersionText", "8.0 (build)"},
                         {"productVersionText", "8.0"}};
  // icons and pe must give the same version object, and pe's text form must show the description
  // after its padded label.
  EXPECT_EQ(Json({"icons", module.string(), "--json"})["version"], expected);
  EXPECT_EQ(Json({"pe", module.string(), "--json"})["version"], expected);
  const test::RunResult text = test::RunGlyx({"pe", module.string()}, tree.Root());
  EXPECT_NE(text.Out.find("description:    Wine Registry Editor\n"), std::string::npos) << text.Out;
}

TEST_F(VersionResource, StringsUnderAnotherLanguageThanTheTranslationSaysAreStillRead) {
  test::Bytes version = test::VersionResource("1.0.0.0", Strings);
  // Both keys are eight characters, as ReplaceText needs. The string table's key no longer matches
  // the translation entry, and the description must still be found.
  ReplaceText(version, u"040904E4", u"040704B0");
  const fs::path module = test::WriteFile(tree.Path("a.exe"), ModuleWith(version));
  EXPECT_EQ(Json({"icons", module.string(), "--json"})["version"]["description"],
            "Wine Registry Editor");
}

TEST_F(VersionResource, NoneOrADamagedOneShowsNullAndTheIconsStillList) {
  test::Bytes damaged = test::VersionResource("1.0.0.0", Strings);
  // Cut to 40 bytes, the resource is damaged. Both this module and one with no version resource
  // must give a null version, while icons still lists the single icon.
  damaged.resize(40);
  for (const auto &[name, bytes] :
       {std::pair{"damaged.exe", ModuleWith(damaged)},
        std::pair{"none.exe", test::IconModule({{u"1", {test::BitmapImage(16, 16, 4)}}})}}) {
    SCOPED_TRACE(name);
    const fs::path module = test::WriteFile(tree.Path(name), bytes);
    const json icons = Json({"icons", module.string(), "--json"});
    EXPECT_TRUE(icons["version"].is_null());
    EXPECT_EQ(icons["icons"].size(), 1u);
    EXPECT_TRUE(Json({"pe", module.string(), "--json"})["version"].is_null());
  }
}

} // namespace
} // namespace glyx
