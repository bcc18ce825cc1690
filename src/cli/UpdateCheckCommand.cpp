// glyx update-check: runs the update check against an update page without a window and prints
// what the page names; with --download it saves the update, verified against the page's
// digest, into a folder. Nothing downloaded is ever started.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "components/update/UpdateCheck.h"
#include "components/update/HttpClient.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace glyx::cli {

namespace {

const std::map<std::string, TVersionFormat> Formats{{"standard", TVersionFormat::vfStandard},
                                                    {"string", TVersionFormat::vfString},
                                                    {"number", TVersionFormat::vfNumber}};

struct UpdateCheckOptions {
  std::string URL;
  std::string Version;
  std::string Format = "standard";
  std::string TagPrefix;
  std::optional<std::filesystem::path> DownloadFolder;
  bool Overwrite = false;
  std::filesystem::path CAFile;
};

void PrintField(const char *Name, const std::string &Value) {
  if (!Value.empty())
    std::printf("%-10s %s\n", Name, Value.c_str());
}

void RunUpdateCheck(const UpdateCheckOptions &Options) {
  TUpdateCheck check;
  check.ProductInfo.SetURL(Options.URL);
  check.ProductInfo.Version = Options.Version;
  check.ProductInfo.VersionFormat = Formats.at(Options.Format);
  check.TagInfo.AddPrefix(Options.TagPrefix);
  check.CAFile = Options.CAFile;
  check.Options = Options.Overwrite ? TUpdateOptions{uoOverwrite} : TUpdateOptions{0};
  if (Options.DownloadFolder) {
    std::error_code error;
    if (!std::filesystem::is_directory(*Options.DownloadFolder, error))
      throw FileError(*Options.DownloadFolder, "Not a folder");
    check.TargetFolder = *Options.DownloadFolder;
  }

  bool newer = false;
  check.OnUpdateAvailable = [&](TUpdateCheck &, const std::string &, const std::string &,
                                bool &CanUpdate) {
    newer = true;
    CanUpdate = Options.DownloadFolder.has_value();
  };
  const bool downloaded = check.CheckForAnUpdate();
  // Without a version the page is no update page; a failure before that is the transfer's.
  if (check.ProductVersion().empty() || check.ProductName().empty() ||
      (newer && Options.DownloadFolder && !downloaded))
    throw FileError(WithoutCredentials(Options.URL),
                    check.DownloadError() == "Overwrite error"
                        ? "Overwrite error: the download folder holds that file (--overwrite)"
                        : check.DownloadError());

  PrintField("product", check.ProductName());
  PrintField("version", check.ProductVersion());
  std::printf("%-10s %s\n", "newer", newer ? "yes" : "no");
  PrintField("file", check.ClientFileName());
  PrintField("download", check.UpdateURL());
  PrintField("page", check.Page());
  PrintField("author", check.Author());
  PrintField("email", check.EMail());
  PrintField("sha256", check.SHA256());
  PrintField("md5", check.MD5());
  if (downloaded) {
    PrintField("saved", check.LocalFileName().string());
    std::printf("%-10s %s\n", "verified",
                check.Verified() ? "yes" : "no (the page gives no digest)");
  }
  std::fflush(stdout);
}

} // namespace

void AddUpdateCheckCommand(CLI::App &App) {
  auto options = std::make_shared<UpdateCheckOptions>();
  CLI::App *command = App.add_subcommand(
      "update-check", "Read an update page and tell whether it names a newer version");
  command->add_option("URL", options->URL, "The address of the update page (http or https)")
      ->required();
  command->add_option("--version", options->Version, "The version in use, compared with the page's")
      ->required();
  command
      ->add_option("--format", options->Format,
                   "How versions compare: standard (dotted numbers), string or number")
      ->check(CLI::IsMember({"standard", "string", "number"}));
  command->add_option("--tag-prefix", options->TagPrefix,
                      "Text in front of every META name the page is read for");
  command->add_option("--download", options->DownloadFolder,
                      "Save a newer version's file into this folder");
  command->add_flag("--overwrite", options->Overwrite,
                    "Replace a file of the same name in the download folder");
  command->add_option("--cacert", options->CAFile,
                      "Trust the certificates of this PEM file instead of the system's");
  command->callback([options] { RunUpdateCheck(*options); });
}

} // namespace glyx::cli
