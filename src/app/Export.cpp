// The window's export commands: whole icons of the view as icon files into a folder, and the
// selected image of the image list as an icon file, a bitmap or a PNG file.
#include "app/MainWindow.h"

#include "app/ColorDlg.h"
#include "app/CommandErrors.h"
#include "app/CountedNoun.h"
#include "components/ThumbnailCtrl.h"
#include "icons/IconExport.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/rtl/Exceptions.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressDialog>

#include <utility>
#include <vector>

namespace glyx {

namespace {

constexpr int ProgressDelayMs = 400;   // a quick save shows no progress window
constexpr int ProgressIntervalMs = 30; // events are let through a few dozen times a second

std::filesystem::path PathOf(const QString &Name) {
  return std::filesystem::path(Name.toStdU16String());
}

// A failure about one file: its path first, then what went wrong.
Exception AboutFile(const std::filesystem::path &File, const std::exception &Error) {
  return Exception(
      QString("%1: %2")
          .arg(QString::fromStdU16String(File.u16string()), QString::fromUtf8(Error.what()))
          .toStdString());
}

// The default name of an image's file: the selected thumbnail's caption, "_", the image number
// and the extension.
QString ImageFileName(const Twnd_glyx_Main &Window, int Image, const QString &Ext) {
  const int thumb = Window.ThumbIndex();
  const QString caption =
      thumb >= 0 && thumb < Window.ThumbnailCount() ? Window.Thumbnail(thumb)->Caption() : "icon";
  return QString("%1_%2.%3").arg(caption).arg(Image).arg(Ext);
}

} // namespace

const Twnd_glyx_Main::TSaveDialog Twnd_glyx_Main::sdICO{"ico", {"Icons (*.ico)", "All files (*)"}};
const Twnd_glyx_Main::TSaveDialog Twnd_glyx_Main::sdBMP{"bmp",
                                                        {"Bitmaps (*.bmp)", "All files (*)"}};
const Twnd_glyx_Main::TSaveDialog Twnd_glyx_Main::sdPNG{
    "png", {"Portable Network Graphics (*.png)", "All files (*)"}};

void Twnd_glyx_Main::BuildExportDialogs() {
  ChooseFolder = [this](const QString &Title) {
    return QFileDialog::getExistingDirectory(this, Title, FExportFolder);
  };
  ChooseSaveFile = [this](const TSaveDialog &Dialog, const QString &FileName) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(Dialog.DefaultExt);
    dialog.setNameFilters(Dialog.Filters);
    if (!FExportFolder.isEmpty())
      dialog.setDirectory(FExportFolder);
    dialog.selectFile(FileName);
    // The dialog asks before an existing file is replaced.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
  };
  ChooseColor = [this](const TKIcon &Icon, int Index, TColor &Color, bool *Transparent) {
    return ShowColorDialog(this, Icon, Index, Color, Transparent);
  };
}

void Twnd_glyx_Main::cmSaveIcon(const QAction *Sender) {
  const QString folder = ChooseFolder("Select target");
  if (folder.isEmpty())
    return;
  FExportFolder = folder;
  const bool all = Sender && Sender->data().toInt() == 1;
  std::vector<std::pair<std::filesystem::path, int>> icons;
  for (int position = 0; position < ThumbnailCount(); ++position) {
    const TIconThumbnail *thumbnail = Thumbnail(position);
    if (all || thumbnail->Selected())
      icons.emplace_back(PathOf(thumbnail->ModuleName()), thumbnail->IconIndex());
  }

  int written = 0;
  const std::filesystem::path target = PathOf(folder);
  RunCommand(this, [&] {
    const THourglass hourglass;
    // Shown only when the save takes a while; cancelling stops after the current file.
    QProgressDialog progress("Saving icons...", "Cancel", 0, static_cast<int>(icons.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ProgressDelayMs);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    TKIcon scratch;
    for (const auto &[module, index] : icons) {
      if (progress.wasCanceled())
        break;
      try {
        LoadIconOfFile(scratch, module, index);
      } catch (const std::exception &error) {
        throw AboutFile(module, error);
      }
      const std::filesystem::path file = target / IconFileName(module, index);
      try {
        scratch.SaveToFile(file);
      } catch (const std::exception &error) {
        throw AboutFile(file, error);
      }
      ++written;
      if (sinceEvents.elapsed() >= ProgressIntervalMs) {
        progress.setValue(written); // lets the window's events through
        sinceEvents.restart();
      }
    }
  });
  gbStat0->SetCaption(QString("%1 written to %2").arg(Counted(written, "icon file"), folder));
}

int Twnd_glyx_Main::SelectedImage() const {
  const QListWidgetItem *item = IconBox->currentItem();
  return item && item->isSelected() ? item->text().toInt() : -1;
}

void Twnd_glyx_Main::cmSavetoIcon() {
  const int image = SelectedImage();
  if (image >= 0)
    SaveImageAs(image, sdICO, TImageFileKind::Icon, {});
}

void Twnd_glyx_Main::cmSaveToBMP() {
  SaveImageOverColor(false);
}

void Twnd_glyx_Main::cmSaveToPNG() {
  SaveImageOverColor(true);
}

void Twnd_glyx_Main::SaveImageOverColor(bool Png) {
  const int image = SelectedImage();
  if (image < 0)
    return;
  TImageBackground background;
  if (ChooseColor(*FIcon, image, background.Color, Png ? &background.Transparent : nullptr))
    SaveImageAs(image, Png ? sdPNG : sdBMP, Png ? TImageFileKind::Png : TImageFileKind::Bitmap,
                background);
}

void Twnd_glyx_Main::SaveImageAs(int Image, const TSaveDialog &Dialog, TImageFileKind Kind,
                                 const TImageBackground &Background) {
  const QString file = ChooseSaveFile(Dialog, ImageFileName(*this, Image, Dialog.DefaultExt));
  if (file.isEmpty())
    return;
  FExportFolder = QFileInfo(file).absolutePath();
  RunCommand(this, [&] {
    const THourglass hourglass;
    SaveIconImage(*FIcon, Image, Kind, Background, PathOf(file));
    gbStat0->SetCaption(QString("Saved %1").arg(file));
  });
}

} // namespace glyx
