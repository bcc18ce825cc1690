// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx update-check: runs the update check against an update page without a window and prints
// what the page names; with --download it saves the update into a folder when it can be
// verified (an HTTPS page naming its SHA256 value). Nothing downloaded is ever started.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "update/HttpClient.h"
#include "update/UpdateCheck.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace glyx::cli {

namespace {

// Maps --format names to version formats; the keys are the same three that the IsMember check on
// --format allows, so Formats.at never meets an unknown name.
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
  bool KeepUnverified = false;
  std::filesystem::path CAFile;
  // The limits start from those of a default TUpdateCheck, so options that are not given keep the
  // check's own defaults; the --deadline, --stall and --max-size handlers overwrite single fields.
  THttpLimits Limits = TUpdateCheck().Limits;
};

// The page's values are printed with their control characters escaped.
void PrintField(const char *Name, const std::string &Value) {
  // An empty value prints no line, so the output lists only what the page named.
  if (!Value.empty())
    std::printf("%-10s %s\n", Name, Printable(Value).c_str());
}

// The file or address a failure is about: the download's once it began, else the page's.
std::string FailedFile(const TUpdateCheck &Check, const UpdateCheckOptions &Options) {
  // "Overwrite error" points at the local target file; otherwise the download address if one was
  // set, else the page's address, each passed through WithoutCredentials before it is shown.
  if (Check.DownloadError() == "Overwrite error")
    return Check.TargetFileName().string();
  if (!Check.DownloadAddress().empty())
    return WithoutCredentials(Check.DownloadAddress());
  return WithoutCredentials(Options.URL);
}

// Configures a check from the options, runs it on this thread, turns a failure into a FileError,
// and prints one aligned "name value" line per field.
void RunUpdateCheck(const UpdateCheckOptions &Options) {
  TUpdateCheck check;
  check.ProductInfo.SetURL(Options.URL);
  check.ProductInfo.Version = Options.Version;
  check.ProductInfo.VersionFormat = Formats.at(Options.Format);
  check.TagInfo.AddPrefix(Options.TagPrefix);
  check.CAFile = Options.CAFile;
  check.Limits = Options.Limits;
  // The options are cleared first, so only the flags given on the command line are set.
  check.Options = TUpdateOptions{0};
  if (Options.Overwrite)
    check.Options |= uoOverwrite;
  if (Options.KeepUnverified)
    check.Options |= uoKeepUnverified;
  if (Options.DownloadFolder) {
    // The error_code overload makes a missing or unreadable path return false instead of throwing,
    // and it is reported as "Not a folder".
    std::error_code error;
    if (!std::filesystem::is_directory(*Options.DownloadFolder, error))
      throw FileError(*Options.DownloadFolder, "Not a folder");
    check.TargetFolder = *Options.DownloadFolder;
  }

  bool newer = false;
  check.OnUpdateAvailable = [&](TUpdateCheck &, const std::string &, const std::string &,
                                bool &CanUpdate) {
    newer = true;
    // Letting the update proceed only when --download is given means no folder, no download: the
    // check then only reports.
    CanUpdate = Options.DownloadFolder.has_value();
  };
  const bool downloaded = check.CheckForAnUpdate();
  // A failed page, redirection or download is an error, whatever an earlier page said.
  if (check.Failed())
    throw FileError(FailedFile(check, Options),
                    check.DownloadError() == "Overwrite error"
                        ? "Overwrite error: the download folder holds that file (--overwrite)"
                        : check.DownloadError());

  PrintField("product", check.ProductName());
  PrintField("version", check.ProductVersion());
  // Unlike the other fields, "newer" is printed in every run that does not fail, as yes or no.
  std::printf("%-10s %s\n", "newer", newer ? "yes" : "no");
  PrintField("file", check.ClientFileName());
  PrintField("download", check.UpdateURL());
  PrintField("page", check.Page());
  PrintField("author", check.Author());
  PrintField("email", check.EMail());
  PrintField("sha256", check.SHA256());
  PrintField("md5", check.MD5());
  // "saved" and "verified" appear only when a file was downloaded; an unverified one prints "no"
  // with the reason from Unverified().
  if (downloaded) {
    PrintField("saved", check.LocalFileName().string());
    std::printf("%-10s %s\n", "verified",
                check.Verified() ? "yes" : ("no (" + check.Unverified() + ")").c_str());
  }
  // The flush pushes the report out before the command ends; main then checks stdout for write
  // errors.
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
  // Left unset, the optional stays empty and RunUpdateCheck neither checks a folder nor allows a
  // download.
  command->add_option("--download", options->DownloadFolder,
                      "Save a newer version's file into this folder");
  command->add_flag("--overwrite", options->Overwrite,
                    "Replace a file of the same name in the download folder");
  command->add_option("--cacert", options->CAFile,
                      "Trust the certificates of this PEM file instead of the system's");
  command->add_flag("--keep-unverified", options->KeepUnverified,
                    "Also keep a download that cannot be verified (the page came over plain "
                    "HTTP or names no SHA256 value)");
  // The limit from 1 to 86400 seconds allows at most one day.
  command
      ->add_option_function<int>(
          "--deadline",
          [options](int Seconds) { options->Limits.Deadline = std::chrono::seconds(Seconds); },
          "Stop a page or download that takes longer than this (seconds, default 300)")
      ->check(CLI::Range(1, 86400));
  command
      ->add_option("--stall-limit", options->Limits.StallBytesPerSecond,
                   "Stop a transfer slower than this many bytes a second ... (default 512)")
      ->check(CLI::Range(1, 1 << 30));
  command
      ->add_option_function<int>(
          "--stall-window",
          [options](int Seconds) { options->Limits.StallWindow = std::chrono::seconds(Seconds); },
          "... over this many seconds (default 30)")
      ->check(CLI::Range(1, 3600));
  command
      ->add_option_function<int>(
          "--max-size",
          [options](int Megabytes) { options->Limits.MaxBytes = std::int64_t{Megabytes} << 20; },
          "The largest update file to download, in MB (default 100)")
      ->check(CLI::Range(1, 65536));
  command->callback([options] { RunUpdateCheck(*options); });
}

} // namespace glyx::cli
