// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ExportCommands.h"

#include "app/CaptionFileNames.h"
#include "app/ColorDlg.h"
#include "app/CommandErrors.h"
#include "app/CountedNoun.h"
#include "app/FilePaths.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/SelectedAllMenu.h"
#include "icons/IconExport.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "icons/PngSet.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/rtl/Exceptions.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>

#include <utility>
#include <vector>

namespace glyx {

namespace {

constexpr int ProgressDelayMs = 400;   // a quick save shows no progress window
constexpr int ProgressIntervalMs = 30; // events are let through a few dozen times a second

// A failure about one file: its path first, then what went wrong.
Exception AboutFile(const std::filesystem::path &File, const std::exception &Error) {
  return Exception(
      QString("%1: %2")
          .arg(QString::fromStdU16String(File.u16string()), QString::fromUtf8(Error.what()))
          .toStdString());
}

} // namespace

// The filters are kept untranslated. QT_TRANSLATE_NOOP only marks them under the class's context,
// so ChooseSaveFile can translate each one with tr when a dialog opens.
const TExportCommands::TSaveDialog TExportCommands::sdICO{
    "ico",
    {QT_TRANSLATE_NOOP("glyx::TExportCommands", "Icons (*.ico)"),
     QT_TRANSLATE_NOOP("glyx::TExportCommands", "Apple icons (*.icns)"),
     QT_TRANSLATE_NOOP("glyx::TExportCommands", "All files (*)")}};
const TExportCommands::TSaveDialog TExportCommands::sdBMP{
    "bmp",
    {QT_TRANSLATE_NOOP("glyx::TExportCommands", "Bitmaps (*.bmp)"),
     QT_TRANSLATE_NOOP("glyx::TExportCommands", "All files (*)")}};
const TExportCommands::TSaveDialog TExportCommands::sdPNG{
    "png",
    {QT_TRANSLATE_NOOP("glyx::TExportCommands", "Portable Network Graphics (*.png)"),
     QT_TRANSLATE_NOOP("glyx::TExportCommands", "All files (*)")}};

// The object is a child of Window, so the menus and actions it creates live as long as the window.
// The three dialog members get their default, interactive versions here, and tests may assign
// others afterwards.
TExportCommands::TExportCommands(QWidget &Window, TIconViewPanel &View, TImageListPanel &Images)
    : QObject(&Window), FWindow(Window), FView(View), FImages(Images) {
  // Both menu items call cmSaveIcon with the triggering action as Sender, so ActsOnAll can tell
  // "Selected" from "All" by the action.
  const TSelectedAllMenu icons = NewSelectedAllMenu(
      tr("Save to Icon"), &Window, this, [this](const QAction *Sender) { cmSaveIcon(Sender); });
  FSaveIconMenu = icons.Menu;
  FSaveIconSelected = icons.Selected;
  FSaveIconAll = icons.All;
  const TSelectedAllMenu pngs = NewSelectedAllMenu(
      tr("Save to PNG"), &Window, this, [this](const QAction *Sender) { cmSavePngSet(Sender); });
  FSavePngMenu = pngs.Menu;
  FSavePngSelected = pngs.Selected;
  FSavePngAll = pngs.All;
  FSavetoIcon = new QAction(tr("Save to Icon..."), this);
  FSaveToBMP = new QAction(tr("Save to Bitmap..."), this);
  FSaveToPNG = new QAction(tr("Save to PNG..."), this);
  connect(FSavetoIcon, &QAction::triggered, this, [this] { cmSavetoIcon(); });
  connect(FSaveToBMP, &QAction::triggered, this, [this] { cmSaveToBMP(); });
  connect(FSaveToPNG, &QAction::triggered, this, [this] { cmSaveToPNG(); });

  // This only opens the dialog in DialogFolder. Remembering the answer is left to the commands,
  // which store it in FExportFolder.
  ChooseFolder = [this](const QString &Title) {
    return QFileDialog::getExistingDirectory(&FWindow, Title, DialogFolder());
  };
  ChooseSaveFile = [this](const TSaveDialog &Dialog, const QString &FileName) {
    QFileDialog dialog(&FWindow);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(Dialog.DefaultExt);
    QStringList filters;
    for (const QString &filter : Dialog.Filters)
      filters << tr(filter.toUtf8().constData());
    dialog.setNameFilters(filters);
    dialog.setDirectory(DialogFolder());
    dialog.selectFile(FileName);
    // The dialog asks before an existing file is replaced.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
  };
  ChooseColor = [this](const TKIcon &Icon, int Index, TColor &Color, bool *Transparent) {
    return ShowColorDialog(&FWindow, Icon, Index, Color, Transparent);
  };
}

QString TExportCommands::DialogFolder() const {
  // Before the first export FExportFolder is empty, so StartFolder decides. If StartFolder is also
  // unset, the empty string is returned and the dialog picks its own folder.
  return FExportFolder.isEmpty() && StartFolder ? StartFolder() : FExportFolder;
}

void TExportCommands::cmSaveIcon(const QAction *Sender) {
  // Each icon becomes a single <caption>.ico file, so the writer reports one file per icon.
  SaveChosenIcons(Sender, TCaptionFileNames(".ico"), CountedIconFiles,
                  [](TKIcon &Icon, const std::filesystem::path &Base) {
                    Icon.SaveToFile(Base);
                    return 1;
                  });
}

void TExportCommands::cmSavePngSet(const QAction *Sender) {
  // Each icon's set is in place before it is counted, so the count is what the folder holds.
  TPngSetWriter sets;
  // The base names get no extension here, because the set writer adds its own name tail to each
  // image's file.
  SaveChosenIcons(Sender, TCaptionFileNames("", PngSetNameTailBytes), CountedPngFiles,
                  [&](TKIcon &Icon, const std::filesystem::path &Base) {
                    const int added = sets.Add(Icon, Base);
                    sets.Commit();
                    return added;
                  });
}

// The flow is: ask for a folder, collect the icons and their file names, then load and write them
// one by one under a progress dialog. Afterwards it reports the count of files and warns about
// every icon that could not be read.
void TExportCommands::SaveChosenIcons(const QAction *Sender, TCaptionFileNames Names,
                                      const char *Noun, const TIconWriter &Write) {
  const QString folder = ChooseFolder(tr("Select target"));
  if (folder.isEmpty())
    return;
  FExportFolder = folder;
  const bool all = ActsOnAll(Sender);
  struct TSavedIcon {
    std::filesystem::path Module;
    int Index;
    QString FileName;
  };
  std::vector<TSavedIcon> icons;
  // File names are made here, in view order, before anything is loaded. An icon that later fails
  // to read has still used up its name.
  for (const TViewIcon &icon : FView.Icons(!all)) // two icons of one caption share no file
    icons.push_back({PathOf(icon.ModuleName), icon.IconIndex, Names.Next(icon.Caption)});

  // written counts files, which can be several per icon for PNG sets. done counts icons tried and
  // drives the progress bar.
  int written = 0, done = 0;
  QStringList skipped; // icons that could not be read; the others are still written
  const std::filesystem::path target = PathOf(folder);
  RunCommand(&FWindow, [&] {
    const THourglass hourglass;
    // Shown only when the save takes a while; cancelling stops after the current file.
    QProgressDialog progress(tr("Saving icons..."), tr("Cancel"), 0, static_cast<int>(icons.size()),
                             &FWindow);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ProgressDelayMs);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    TKIcon scratch;
    for (const auto &[module, index, name] : icons) {
      if (progress.wasCanceled())
        break;
      // done is counted before loading, so a skipped icon still moves the progress bar on.
      ++done;
      try {
        LoadIconOfFile(scratch, module, index);
      } catch (const std::exception &error) {
        // Each entry gives the file, the error and the icon's index within the file. The loop then
        // goes on with the next icon.
        skipped << QString::fromUtf8(AboutFile(module, error).what()) + tr(" (icon %1)").arg(index);
        continue;
      }
      const std::filesystem::path file = target / PathOf(name);
      try {
        // A write failure, unlike a read failure, ends the whole loop. The exception leaves the
        // lambda for RunCommand, naming the target file.
        written += Write(scratch, file);
      } catch (const std::exception &error) {
        throw AboutFile(file, error);
      }
      // Updating the progress only every ProgressIntervalMs keeps a run of many small icons from
      // spending its time on repaints.
      if (sinceEvents.elapsed() >= ProgressIntervalMs) {
        progress.setValue(done); // lets the window's events through
        sinceEvents.restart();
      }
    }
  });
  // This reports the files written up to a Cancel as well as for a full run.
  emit StatusChanged(tr("%1 written to %2").arg(Counted(written, Noun), folder));
  if (!skipped.isEmpty())
    ShowWarning(tr("%n icon(s) could not be read and was/were skipped:\n%1", nullptr,
                   static_cast<int>(skipped.size()))
                    .arg(skipped.join("\n")));
}

// For example, caption "app", image 3 and Ext "png" ask Next for "app_3" with ".png". A fresh
// TCaptionFileNames is made on each call, so no earlier name of this run is taken into account.
QString TExportCommands::ImageFileName(int Image, const QString &Ext) const {
  const std::optional<TViewIcon> current = FView.CurrentIcon();
  return TCaptionFileNames("." + Ext).Next(
      QString("%1_%2").arg(current ? current->Caption : QString("icon")).arg(Image));
}

void TExportCommands::cmSavetoIcon() {
  // A negative image means nothing is selected in the list, and the command then does nothing.
  const int image = FImages.SelectedImage();
  if (image >= 0)
    SaveImageAs(image, sdICO, TImageFileKind::Icon, {});
}

void TExportCommands::cmSaveToBMP() {
  SaveImageOverColor(false);
}

void TExportCommands::cmSaveToPNG() {
  SaveImageOverColor(true);
}

void TExportCommands::SaveImageOverColor(bool Png) {
  const int image = FImages.SelectedImage();
  if (image < 0)
    return;
  // The dialog starts from the last chosen background. That background is replaced only when the
  // user accepts, so a cancelled dialog keeps the earlier choice.
  TImageBackground background = Background;
  if (!ChooseColor(FImages.Icon(), image, background.Color,
                   Png ? &background.Transparent : nullptr))
    return;
  // The choice is stored before a bitmap clears Transparent, so a bitmap export does not drop the
  // PNG setting remembered for next time.
  Background = background;
  if (!Png)
    background.Transparent = false; // a bitmap has no transparency
  SaveImageAs(image, Png ? sdPNG : sdBMP, Png ? TImageFileKind::Png : TImageFileKind::Bitmap,
              background);
}

void TExportCommands::SaveImageAs(int Image, const TSaveDialog &Dialog, TImageFileKind Kind,
                                  const TImageBackground &Background) {
  const QString file = ChooseSaveFile(Dialog, ImageFileName(Image, Dialog.DefaultExt));
  if (file.isEmpty())
    return;
  // Later dialogs open in the folder of this file.
  FExportFolder = QFileInfo(file).absolutePath();
  // An icon saved under the .icns extension becomes an Apple icon file.
  const bool apple =
      Kind == TImageFileKind::Icon && ImageFileKindOf(PathOf(file)) == TImageFileKind::AppleIcon;
  RunCommand(&FWindow, [&] {
    const THourglass hourglass;
    // The kind is decided by the extension the user typed, not by the filter chosen in the dialog.
    SaveIconImage(FImages.Icon(), Image, apple ? TImageFileKind::AppleIcon : Kind, Background,
                  PathOf(file));
    emit StatusChanged(tr("Saved %1").arg(file));
  });
}

} // namespace glyx
