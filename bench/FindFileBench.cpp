// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The file search over a tree of 10,000 files (100 folders of 100), against a bare walk that lists
// every folder and examines every entry, the least any search has to do.
#include "platform/findfile/FindFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The extension cycles with file % 5, so each folder gets 20 files of each kind; of the search
// patterns only .dll, .ico and .exe find files, which makes 60 matches per folder and 6,000 over
// the tree.
const char *const Extensions[] = {".dll", ".ico", ".txt", ".exe", ".png"};

// Made once per run, removed at exit.
const std::filesystem::path &BenchTree() {
  // The lambda runs once, on the first call; mkdtemp rewrites the XXXXXX in place, so name holds
  // the created folder's real path afterwards, and a failure aborts the run instead of writing
  // elsewhere.
  static const std::filesystem::path root = [] {
    std::string name = (std::filesystem::temp_directory_path() / "glyx-bench-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr)
      std::abort();
    for (int folder = 0; folder < 100; ++folder) {
      const auto dir = std::filesystem::path(name) / ("folder" + std::to_string(folder));
      std::filesystem::create_directories(dir);
      for (int file = 0; file < 100; ++file)
        std::ofstream(dir / ("file" + std::to_string(file) + Extensions[file % 5])) << "x";
    }
    // The tree is removed at process exit, the handler reaching the path through BenchTree()
    // again.
    std::atexit([] { std::filesystem::remove_all(BenchTree()); });
    return std::filesystem::path(name);
  }();
  return root;
}

// Counts every entry except names starting with '.', folders included, and recurses into folders;
// Folder must end in '/' since child paths are built by plain concatenation.
void Walk(const std::string &Folder, std::int64_t &Count) {
  DIR *dir = opendir(Folder.c_str());
  if (dir == nullptr)
    return;
  while (const dirent *entry = readdir(dir)) {
    if (entry->d_name[0] == '.')
      continue;
    struct stat st {};
    // Flags 0 make fstatat follow symbolic links; an entry it cannot stat is neither counted nor
    // entered.
    if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0)
      continue;
    ++Count;
    if (S_ISDIR(st.st_mode))
      Walk(Folder + entry->d_name + '/', Count);
  }
  closedir(dir);
}

void BM_BareWalk(benchmark::State &State) {
  const std::string root = BenchTree().string() + '/';
  for (auto _ : State) {
    std::int64_t count = 0;
    Walk(root, count);
    benchmark::DoNotOptimize(count);
  }
  // 10100 is the 100 folders plus their 10,000 files, the number of entries Walk counts.
  State.SetItemsProcessed(State.iterations() * 10100);
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

// Arg: interval of the message hook in milliseconds, -1 without a hook.
void BM_FindFile(benchmark::State &State) {
  glyx::TFindFile find;
  find.Criteria.Paths = {BenchTree().string() + "/*.dll", BenchTree().string() + "/*.ico",
                         BenchTree().string() + "/*.icl", BenchTree().string() + "/*.exe",
                         BenchTree().string() + "/*.ocx"};
  find.Criteria.Subfolders = true;
  std::int64_t matches = 0, hooks = 0;
  find.OnFileMatch = [&](glyx::TFindFile &, const glyx::TFileDetails &Info) {
    // Each file holds the single byte "x", so the summed sizes equal the match count, 6,000 per
    // Execute, reported per iteration by kAvgIterations.
    matches += Info.Size;
  };
  // Argument -1 leaves the hook unset; 0 and 30 install it with that interval.
  if (State.range(0) >= 0) {
    find.OnProcessMessages = [&](glyx::TFindFile &) { ++hooks; };
    find.ProcessMessagesInterval = std::chrono::milliseconds(State.range(0));
  }
  for (auto _ : State)
    find.Execute();
  State.SetItemsProcessed(State.iterations() * 10100);
  State.counters["matches"] =
      benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kAvgIterations);
  State.counters["hooks"] =
      benchmark::Counter(static_cast<double>(hooks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindFile)->Arg(-1)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
