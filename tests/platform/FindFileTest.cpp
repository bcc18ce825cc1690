// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/FindFile.h"

#include "support/TempTree.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyx {
namespace {

using test::TempTree;
using Names = std::vector<std::string>;

// Entry paths relative to the tree's root, in the order the search reports them.
Names Search(const TempTree &Tree, TSearchCriteria Criteria) {
  // Each match's full path has the tree root stripped, so expectations do not depend on where the
  // temporary folder lives. Paths outside the root are kept whole.
  TFindFile find;
  find.Criteria = std::move(Criteria);
  Names found;
  // The root ends in "/", so stripped paths come out as "sub1/x.ico" with no leading delimiter.
  const std::string root = Tree.Root().string() + '/';
  find.OnFileMatch = [&](TFindFile &, const TFileDetails &Info) {
    std::string path = (Info.Location / Info.Name).string();
    found.push_back(path.starts_with(root) ? path.substr(root.size()) : path);
  };
  find.Execute();
  return found;
}

// The mask text is passed as written, so semicolon lists and blanks reach the mask parser
// unchanged.
TSearchCriteria InFolder(const std::filesystem::path &Folder, std::string Masks,
                         bool Subfolders = false) {
  TSearchCriteria criteria;
  criteria.Location = Folder.string();
  criteria.FileName = std::move(Masks);
  criteria.Subfolders = Subfolders;
  return criteria;
}

// a.ico, B.ICO, c.dll and readme beside a hidden file, a FIFO and folders, some of them hidden.
class SearchTree : public ::testing::Test {
protected:
  // Dot names are the hidden entries. The FIFO "pipe.ico" matches "*.ico" by name but is no
  // regular file, and the default filter keeps it out of the results.
  SearchTree() {
    for (const char *name : {"a.ico", "B.ICO", "c.dll", "readme", ".hidden.ico", "sub1/x.ico",
                             "sub1/deep/y.ico", "sub1/c.dll", "Sub2/z.ico", ".cache/h.ico"})
      Tree.AddFile(name, "data");
    EXPECT_EQ(mkfifo(Tree.Path("pipe.ico").c_str(), 0600), 0);
  }
  TempTree Tree;
};

TEST_F(SearchTree, ReportsVisibleFilesForEachMaskInOrder) {
  struct Case {
    const char *Masks;
    Names Expected;
  };
  // These cases show several rules. Masks ignore case, and an empty mask or "*.*" matches every
  // visible file, "readme" included. Blank and empty list entries are dropped. Each mask's matches
  // come in case-insensitive name order before the next mask's, so a file matching two masks is
  // reported twice.
  const Case cases[] = {
      {"*.ico", {"a.ico", "B.ICO"}},
      {"*.ICO", {"a.ico", "B.ICO"}},
      {"", {"a.ico", "B.ICO", "c.dll", "readme"}},
      {"*.*", {"a.ico", "B.ICO", "c.dll", "readme"}},
      {"*.dll;*.ico", {"c.dll", "a.ico", "B.ICO"}},
      {" *.dll ; ;*.ico", {"c.dll", "a.ico", "B.ICO"}},
      {"*.*;*.ico", {"a.ico", "B.ICO", "c.dll", "readme", "a.ico", "B.ICO"}},
      {"?.dll", {"c.dll"}},
      {"*.cur", {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Search(Tree, InFolder(Tree.Root(), c.Masks)), c.Expected) << c.Masks;
}

TEST_F(SearchTree, RecursesDepthFirstInNameOrderSkippingHiddenFolders) {
  // Within a folder, its files come first (for each mask in turn), then its subfolders in
  // case-insensitive name order, sub1 before Sub2. The hidden .cache folder is never entered.
  EXPECT_EQ(Search(Tree, InFolder(Tree.Root(), "*.ico", true)),
            (Names{"a.ico", "B.ICO", "sub1/x.ico", "sub1/deep/y.ico", "Sub2/z.ico"}));
  EXPECT_EQ(Search(Tree, InFolder(Tree.Root(), "*.dll;*.ico", true)),
            (Names{"c.dll", "a.ico", "B.ICO", "sub1/c.dll", "sub1/x.ico", "sub1/deep/y.ico",
                   "Sub2/z.ico"}));
}

TEST_F(SearchTree, WithoutTheAttributeFilterReportsHiddenSystemAndFolders) {
  TSearchCriteria criteria = InFolder(Tree.Root(), "*");
  // Setting the rejected attributes to 0 turns the default filter off. Hidden names, the FIFO and
  // the folders then come through in one name-sorted list, without recursion.
  criteria.RejectedAttributes = 0;
  TFindFile find;
  find.Criteria = criteria;
  std::vector<std::pair<std::string, std::uint32_t>> found;
  find.OnFileMatch = [&](TFindFile &, const TFileDetails &Info) {
    // Only the three attribute bits under test are kept, so other bits a file carries do not
    // affect the comparison.
    found.emplace_back(Info.Name, Info.Attributes & (faHidden | faSysFile | faDirectory));
  };
  find.Execute();
  const std::vector<std::pair<std::string, std::uint32_t>> expected = {
      {".cache", faHidden | faDirectory},
      {".hidden.ico", faHidden},
      {"a.ico", 0},
      {"B.ICO", 0},
      {"c.dll", 0},
      {"pipe.ico", faSysFile},
      {"readme", 0},
      {"sub1", faDirectory},
      {"Sub2", faDirectory},
  };
  EXPECT_EQ(found, expected);
}

// Trace: Location "/b;;/a/" gives /b/ and /a/, each with both FileName masks, and the empty entry
// is dropped. The bare folder "/b/" adds "*.*" to /b/, and "/a//y*" collapses the doubled
// delimiter and merges into /a/. "rel*" has no folder and goes to "./". Location folders come
// first, then new folders in the order they are first met.
TEST(SearchTargets, MergesEntriesOfOneFolderInTheOrderAdded) {
  TSearchCriteria criteria;
  criteria.Location = "/b;;/a/";
  criteria.FileName = "*.ico; *.dll";
  criteria.Paths = {"/c/x*", "/b/", "/a//y*", "/*.icl", "rel*", "/x;y/*.exe"};
  const std::vector<TSearchTarget> targets = BuildSearchTargets(criteria);
  const std::vector<std::pair<std::string, Names>> expected = {
      {"/b/", {"*.ico", "*.dll", "*.*"}},
      {"/a/", {"*.ico", "*.dll", "y*"}},
      {"/c/", {"x*"}},
      {"/", {"*.icl"}},
      {"./", {"rel*"}},
      {"/x;y/", {"*.exe"}}, // a ";" inside a path entry is part of the folder
  };
  // Stops before the loop could index past a shorter result.
  ASSERT_EQ(targets.size(), expected.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    EXPECT_EQ(targets[i].Folder, expected[i].first);
    EXPECT_EQ(targets[i].Masks, expected[i].second) << targets[i].Folder;
  }
}

// Default criteria have no location and no paths, so no folder is searched.
TEST(SearchTargets, EmptyCriteriaSearchNothing) {
  EXPECT_TRUE(BuildSearchTargets({}).empty());
}

// Sub2 comes first because Location lists it first. Both its "*.ico" and the added "*.*" match
// z.ico, which is therefore reported twice. sub1 gets "*.ico" and then "*.dll", and without
// Subfolders its deep folder is not visited.
TEST_F(SearchTree, SearchesMergedTargetsInFirstAddedOrder) {
  TSearchCriteria criteria;
  criteria.Location = Tree.Path("Sub2").string() + ';' + Tree.Path("sub1").string();
  criteria.FileName = "*.ico";
  criteria.Paths = {Tree.Path("sub1").string() + "/*.dll", Tree.Path("Sub2/").string() + "*.*"};
  EXPECT_EQ(Search(Tree, criteria),
            (Names{"Sub2/z.ico", "Sub2/z.ico", "sub1/x.ico", "sub1/c.dll"}));
}

TEST_F(SearchTree, EventsComeInOrderWithTheHookAfterEveryMatch) {
  TFindFile find;
  find.Criteria = InFolder(Tree.Root(), "*.ico");
  Names log;
  find.OnSearchBegin = [&](TFindFile &Sender) {
    log.push_back(Sender.Busy() ? "begin busy" : "begin");
  };
  find.OnFileMatch = [&](TFindFile &, const TFileDetails &Info) { log.push_back(Info.Name); };
  find.OnProcessMessages = [&](TFindFile &) { log.push_back("hook"); };
  find.OnSearchFinish = [&](TFindFile &) { log.push_back("finish"); };
  find.Execute();
  // OnSearchBegin already sees Busy as true. The hook runs once before the first match and once
  // after each match, all before OnSearchFinish.
  EXPECT_EQ(log, (Names{"begin busy", "hook", "a.ico", "hook", "B.ICO", "hook", "finish"}));
  EXPECT_FALSE(find.Busy());

  log.clear();
  // With a one-hour interval the hook does not come due during this short search, so it drops out
  // of the log.
  find.ProcessMessagesInterval = std::chrono::hours(1);
  find.Execute();
  EXPECT_EQ(log, (Names{"begin busy", "a.ico", "B.ICO", "finish"}));
}

TEST_F(SearchTree, AbortFromAHandlerStopsBeforeTheNextEntry) {
  TFindFile find;
  find.Criteria = InFolder(Tree.Root(), "*.*", true);
  Names found;
  int finishes = 0;
  // Execute called inside a handler is ignored while a search runs. Abort stops the search before
  // the next entry, so only a.ico is reported and OnSearchFinish runs once with Aborted true.
  find.OnFileMatch = [&](TFindFile &Sender, const TFileDetails &Info) {
    found.push_back(Info.Name);
    Sender.Execute(); // ignored: a search is running
    Sender.Abort();
  };
  find.OnSearchFinish = [&](TFindFile &Sender) {
    ++finishes;
    EXPECT_TRUE(Sender.Aborted());
  };
  find.Execute();
  EXPECT_EQ(found, Names{"a.ico"});
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(find.Busy());

  // The next search starts afresh; Abort outside a search changes nothing.
  find.OnFileMatch = [&](TFindFile &, const TFileDetails &Info) { found.push_back(Info.Name); };
  find.OnSearchFinish = nullptr;
  find.Abort();
  find.Execute();
  // Aborted is cleared when the next search starts, even though Abort was called between searches.
  EXPECT_FALSE(find.Aborted());
  // One entry is left from the first run. The other eight are every visible file of the recursive
  // "*.*" search: four at the top, three under sub1 and one under Sub2.
  EXPECT_EQ(found.size(), 1u + 8u);
}

TEST_F(SearchTree, AbortThroughTheProcessMessagesHook) {
  TFindFile find;
  find.Criteria = InFolder(Tree.Root(), "*.*", true);
  int matches = 0, hooks = 0;
  find.OnFileMatch = [&](TFindFile &, const TFileDetails &) { ++matches; };
  find.OnProcessMessages = [&](TFindFile &Sender) {
    // Hook calls fall before match 1, after match 1 and after match 2, so aborting on the third
    // call leaves the count at two.
    if (++hooks == 3)
      Sender.Abort(); // as a click on "Cancel" handled from the hook
  };
  find.Execute();
  EXPECT_EQ(matches, 2);
  EXPECT_TRUE(find.Aborted());
}

TEST_F(SearchTree, AHandlerExceptionStillFinishesTheSearch) {
  TFindFile find;
  find.Criteria = InFolder(Tree.Root(), "*.*");
  bool finished = false;
  find.OnFileMatch = [](TFindFile &, const TFileDetails &) { throw std::runtime_error("boom"); };
  find.OnSearchFinish = [&](TFindFile &) { finished = true; };
  // The exception leaves Execute, but OnSearchFinish has still run and Busy is cleared, so the
  // object can start another search.
  EXPECT_THROW(find.Execute(), std::runtime_error);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(find.Busy());
}

// Xcursor files have no extension: in a "cursors" folder their magic makes them cursor files.
TEST(FindFile, XcursorFilesOfCursorsFoldersMatchCursorMasks) {
  TempTree tree;
  // Only extensionless files inside a "cursors" folder are tried by their magic. So
  // other/left_ptr, README (no magic), notes.txt (has an extension) and the FIFO are not reported.
  for (const char *name : {"theme/cursors/left_ptr", "theme/cursors/wait.cur", "other/left_ptr"})
    tree.AddFile(name, "Xcur....");
  tree.AddFile("theme/cursors/README", "text");
  tree.AddFile("theme/cursors/notes.txt", "Xcur....");
  EXPECT_EQ(mkfifo(tree.Path("theme/cursors/pipe").c_str(), 0600), 0);
  EXPECT_EQ(Search(tree, InFolder(tree.Root(), "*.cur", true)),
            (Names{"theme/cursors/left_ptr", "theme/cursors/wait.cur"}));
  // Files matched by magic count as cursors only, not as icons.
  EXPECT_EQ(Search(tree, InFolder(tree.Root(), "*.ico", true)), Names{});
}

TEST(FindFile, SymbolicLinkLoopsEnd) {
  TempTree tree;
  tree.AddFile("top.ico");
  tree.AddFile("a/inner.ico");
  tree.AddSymlink("a/up", "..");
  tree.AddSymlink("a/self", ".");
  tree.AddSymlink("b", "a");               // the same folder under a second name
  tree.AddSymlink("link.ico", "top.ico");  // a link to a file is the file
  tree.AddSymlink("dangling.ico", "none"); // nothing to examine
  // The link "b" leads to the folder already searched as "a", so inner.ico appears once. The up
  // and self links do not loop, link.ico is reported as a file in name order, and the dangling
  // link is left out.
  EXPECT_EQ(Search(tree, InFolder(tree.Root(), "*.ico", true)),
            (Names{"link.ico", "top.ico", "a/inner.ico"}));
}

TEST(FindFile, MissingAndUnreadableFoldersAreSkipped) {
  TempTree tree;
  tree.AddFile("locked/secret.ico");
  tree.AddFile("open/seen.ico");
  const TSearchCriteria criteria =
      InFolder(tree.Path("missing").string() + ';' + tree.Root().string(), "*.ico", true);
  ASSERT_EQ(chmod(tree.Path("locked").c_str(), 0), 0);
  // A privileged process could still read the mode-0 folder, so the search runs without privileges
  // to make the lock take effect.
  const std::string found = test::RunUnprivileged(tree.Root(), [&] {
    std::string names;
    for (const std::string &name : Search(tree, criteria))
      names += name + '\n';
    return names;
  });
  // Gives the owner access back before the tree is destroyed.
  chmod(tree.Path("locked").c_str(), 0700);
  EXPECT_EQ(found, "open/seen.ico\n");
}

TEST(FindFile, FileDetailsCarryLocationSizeTimesAndAttributes) {
  TempTree tree;
  const auto path = tree.AddFile("sub/icons.ICO", std::string(1234, 'x'));
  // Modified time carries half a second, so the nanosecond part of the conversion is checked too.
  // Accessed time has whole seconds only.
  const timespec accessed{1600000000, 0}, modified{1500000000, 500'000'000};
  const timespec times[2] = {accessed, modified};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  TFindFile find;
  find.Criteria = InFolder(tree.Root(), "*.ico", true);
  std::vector<TFileDetails> found;
  find.OnFileMatch = [&](TFindFile &, const TFileDetails &Info) { found.push_back(Info); };
  find.Execute();

  ASSERT_EQ(found.size(), 1u);
  const TFileDetails &info = found[0];
  EXPECT_EQ(info.Location.string(), tree.Root().string() + "/sub/");
  EXPECT_EQ(info.Name, "icons.ICO");
  EXPECT_EQ(info.Size, 1234);
  // Mode 0444 has no write bit, which maps to faReadOnly and no other attribute.
  EXPECT_EQ(info.Attributes, faReadOnly);
  EXPECT_DOUBLE_EQ(info.ModifiedTime, UnixTimeToLocalDateTime(modified.tv_sec, modified.tv_nsec));
  EXPECT_DOUBLE_EQ(info.AccessedTime, UnixTimeToLocalDateTime(accessed.tv_sec));
  // Created time is only bounded here, not matched exactly.
  EXPECT_LE(info.CreatedTime, info.ModifiedTime);
}

TEST(FindFile, LocationHasExactlyOneTrailingDelimiter) {
  TempTree tree;
  tree.AddFile("f.ico");
  TFindFile find;
  // A path entry with a doubled delimiter still gives a Location with a single trailing "/".
  find.Criteria.Paths = {tree.Root().string() + "//f.ico"};
  std::vector<std::string> locations;
  find.OnFileMatch = [&](TFindFile &, const TFileDetails &Info) {
    locations.push_back(Info.Location.string());
  };
  find.Execute();
  EXPECT_EQ(locations, Names{tree.Root().string() + "/"});
}

} // namespace
} // namespace glyx
