// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every image of icons written as PNG files with their own alpha, as `glyx png` and the window's
// "Save to PNG" write them. The images of one icon are named after a base that names the icon:
// BASE_WxH_BPP.png. An image whose name an earlier image of the same icon took (two images of
// one size and depth) gets "_2", "_3", ... before ".png", so that every image gets a file.
//
//   TPngSetWriter writer(PrintWritten);
//   for (...) writer.Add(icon, folder / "app_3");   // app_3_16x16_32.png, app_3_16x16_32_2.png
//   writer.Commit();
#include "icons/IconExport.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/OrderedWork.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace glyx {

class TKIcon;

// The most bytes the names of a set add to their base: "_65535x65535_32_65535.png".
constexpr std::size_t PngSetNameTailBytes = 25;

// The names of the files of Icon's images, in image order.
std::vector<std::filesystem::path> PngSetNames(const TKIcon &Icon,
                                               const std::filesystem::path &Base);

// A file of a set that could not be written; the message is the writer's.
class EPngSetFile : public Exception {
public:
  EPngSetFile(std::filesystem::path File, const std::string &Message)
      : Exception(Message), FFile(std::move(File)) {}
  const std::filesystem::path &File() const { return FFile; }

private:
  std::filesystem::path FFile;
};

// Writes the sets as one batch of safe writes (TAtomicFileBatch), each file complete or not at
// all; as exports, new files are not waited for on the disk (TFlush::WhenReplacing). The images
// are encoded on worker threads while the caller goes on, and their files are written on the
// caller's thread in the order added, each named to OnWritten as the batch puts it in place.
class TPngSetWriter {
public:
  // OnWritten is told each file once it is in place.
  explicit TPngSetWriter(std::function<void(const std::filesystem::path &)> OnWritten = {},
                         unsigned Workers = OrderedWorkers());

  // Adds a file for every image of Icon; returns how many. Icon may change once it returns. A
  // file that cannot be written raises EPngSetFile, from this call or a later Add or Commit: the
  // files added before it stay in the batch, those after it are dropped.
  int Add(const TKIcon &Icon, const std::filesystem::path &Base);
  // Writes the files still being encoded and puts every file added so far in place.
  void Commit();

private:
  struct TImageFile {
    std::filesystem::path File;
    TTransparentPng Png;
  };
  // What the images not written yet may hold: their pixels or streams, before or after encoding.
  static constexpr std::size_t MaxWaitingBytes = 32u << 20;

  // Icons of one module often repeat an image (Wine's shell32.dll holds 420 different ones among
  // 1,840): each source is encoded once, sources and files kept up to MaxKeptBytes.
  class TEncodedSources {
  public:
    // The file's bytes for Png: those of its source encoded before, or encoded now (any thread).
    std::vector<std::uint8_t> Encode(TTransparentPng &Png);

  private:
    static constexpr std::size_t MaxKeptBytes = 32u << 20;
    std::mutex FLock;
    std::unordered_map<std::string, std::vector<std::uint8_t>> FEncoded;
    std::size_t FKeptBytes = 0;
  };

  TAtomicFileBatch FBatch;
  TEncodedSources FEncoded;
  TOrderedWork<TImageFile, std::vector<std::uint8_t>> FEncoders; // stops before the others end
};

} // namespace glyx
