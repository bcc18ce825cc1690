// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CursorThemeDlg.h"

#include "app/FilePaths.h"
#include "desktop/CursorImages.h"
#include "desktop/CursorTheme.h"
#include "desktop/PathError.h"
#include "icons/KIcon.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <vector>

namespace glyx {

namespace {

// The roles' titles as the dialog shows them, in the order of CursorRoles().
constexpr const char *RoleTitles[] = {
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Normal Select"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Help Select"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Working in Background"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Busy"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Precision Select"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Text Select"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Handwriting"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Unavailable"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Vertical Resize"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Horizontal Resize"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Diagonal Resize 1"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Diagonal Resize 2"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Move"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Alternate Select"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Link Select"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Location Select"),
    QT_TRANSLATE_NOOP("glyx::TCursorThemeDlg", "Person Select"),
};
// ShowPreview looks up titles by role number, so a count that differs from CursorRoleCount stops
// the build instead of reading past the end or leaving a role untitled.
static_assert(std::size(RoleTitles) == CursorRoleCount);

// An animation shows this many steps at most; themes have a few dozen.
constexpr std::size_t MaxPreviewSteps = 64;
// Faster steps than this are shown at this pace.
constexpr std::uint32_t MinStepDelayMs = 20;

// The steps of a role's cursor at Size drawn over Background, each with its delay in ms.
struct TPreviewSteps {
  std::vector<QPixmap> Pictures;
  std::vector<std::uint32_t> Delays;
};

// Draws each step of File's cursor into a Size×Size square filled with Background and keeps at
// most MaxPreviewSteps steps; a file that cannot be read gives one red square with delay 0.
TPreviewSteps CursorStepsOver(const std::filesystem::path &File, int Size,
                              const QColor &Background) {
  TPreviewSteps steps;
  try {
    ForEachCursorStep(File, [&](const TKIcon &Cursor, std::uint32_t DelayMs) {
      // Returning only skips this step, so the remaining steps of a long animation are still
      // visited but not kept: a 100-step cursor keeps steps 0 to 63.
      if (steps.Pictures.size() == MaxPreviewSteps)
        return;
      QImage image(Size, Size, QImage::Format_ARGB32);
      image.fill(Background);
      const TCursorPicture picture = CursorPictureForSize(Cursor, Size);
      // The picture's pixels are read as Size rows of 4*Size bytes in RGBA order, so this relies
      // on CursorPictureForSize giving a Size×Size picture; QImage does not copy them, and they
      // are drawn before picture goes out of scope.
      const QImage cursor(picture.Picture.Pixels().data(), Size, Size, 4 * Size,
                          QImage::Format_RGBA8888);
      QPainter(&image).drawImage(0, 0, cursor);
      steps.Pictures.push_back(QPixmap::fromImage(image));
      steps.Delays.push_back(DelayMs);
    });
  } catch (const std::exception &) {
    // a file that is no cursor (said in the notes when installed) shows red
    QPixmap red(Size, Size);
    red.fill(Qt::red);
    // Any exception, even after some steps were drawn, replaces everything collected so far with
    // the single red square.
    steps = {{red}, {0}};
  }
  return steps;
}

// Shows Steps in Label, stepping through an animation with each step's own delay for as long
// as the label lives.
void ShowSteps(QLabel &Label, TPreviewSteps Steps) {
  // An empty list leaves the label without a picture, and a single picture is shown still, with no
  // timer.
  if (Steps.Pictures.empty())
    return;
  Label.setPixmap(Steps.Pictures.front());
  if (Steps.Pictures.size() < 2)
    return;
  // The timer is a child of the label, so it is deleted with the label and the animation stops
  // there; being single-shot, it is restarted after each step with that step's own delay.
  auto *timer = new QTimer(&Label);
  timer->setSingleShot(true);
  // Delays are held between 20 ms and 60000 ms: a step of 0 ms is shown for 20 ms and one of 90000
  // ms for a minute.
  const auto delay = [](std::uint32_t Ms) { return int(std::clamp(Ms, MinStepDelayMs, 60000u)); };
  timer->start(delay(Steps.Delays.front()));
  QObject::connect(
      timer, &QTimer::timeout, &Label,
      [&Label, timer, delay, Steps = std::move(Steps), step = std::size_t(0)]() mutable {
        // The step wraps around: with three pictures it runs 0, 1, 2, 0, and each delay is the one
        // stored for the picture now shown.
        step = (step + 1) % Steps.Pictures.size();
        Label.setPixmap(Steps.Pictures[step]);
        timer->start(delay(Steps.Delays[step]));
      });
}

} // namespace

TCursorThemeDlg::TCursorThemeDlg(const QString &Source, const QString &Themes, QWidget *Owner)
    : QDialog(Owner), FThemes(Themes) {
  setWindowTitle(tr("Install as cursor theme"));
  // The scheme is read once here; the preview and Install both work from FScheme, not from the
  // source again.
  FScheme = ReadCursorScheme(PathOf(Source));

  auto *form = new QFormLayout;
  eName = new QLineEdit(TextOf(DefaultThemeName(FScheme)), this);
  form->addRow(tr("Name:"), eName);
  eSizes = new QLineEdit("24,32,48,64,96", this);
  form->addRow(tr("Sizes:"), eSizes);
  cbPreviewSize = new QComboBox(this);
  for (const int size : DefaultCursorSizes)
    cbPreviewSize->addItem(QString::number(size), size);
  // Index 2 makes the third of DefaultCursorSizes the first preview size.
  cbPreviewSize->setCurrentIndex(2);
  form->addRow(tr("Preview at:"), cbPreviewSize);

  auto *grid = new QWidget;
  FPreview = new QGridLayout(grid);
  auto *scroll = new QScrollArea(this);
  scroll->setWidget(grid);
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(420, 320);

  mNotes = new QPlainTextEdit(this);
  mNotes->setReadOnly(true);
  mNotes->setMaximumHeight(90);
  for (const std::string &note : FScheme.Notes)
    mNotes->appendPlainText(QString::fromStdString(note));

  auto *buttons = new QDialogButtonBox(this);
  bOK = buttons->addButton(tr("Install"), QDialogButtonBox::AcceptRole);
  bCancel = buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A failed install keeps the dialog open and adds the reason to the notes; only success closes
  // it with accept.
  connect(bOK, &QPushButton::clicked, this, [this] {
    QString error;
    if (Install(&error))
      accept();
    else
      mNotes->appendPlainText(error);
  });
  connect(cbPreviewSize, &QComboBox::currentIndexChanged, this, &TCursorThemeDlg::ShowPreview);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(scroll, 1);
  layout->addWidget(mNotes);
  layout->addWidget(buttons);
  ShowPreview();
}

void TCursorThemeDlg::ShowPreview() {
  // Each earlier label is deleted with its layout item, and deleting a label also deletes its
  // animation timer.
  while (QLayoutItem *item = FPreview->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const int size = cbPreviewSize->currentData().toInt();
  for (int role = 0; role < CursorRoleCount; ++role) {
    const auto &file = FScheme.Files[std::size_t(role)];
    FPreview->addWidget(new QLabel(tr(RoleTitles[role])), role, 0);
    if (file.empty()) {
      FPreview->addWidget(new QLabel(tr("missing")), role, 1);
      continue;
    }
    int column = 1;
    // Each role gets two columns after its title, one over a light and one over a dark background,
    // each animated on its own.
    for (const QColor background : {QColor(0xF4, 0xF4, 0xF4), QColor(0x20, 0x20, 0x20)}) {
      auto *picture = new QLabel;
      ShowSteps(*picture, CursorStepsOver(file, size, background));
      FPreview->addWidget(picture, role, column++);
    }
  }
}

bool TCursorThemeDlg::Install(QString *Error) {
  std::vector<int> sizes;
  // Empty parts are skipped, so "24,,32," gives 24 and 32; one entry outside 8–256 or not a number
  // rejects the whole list.
  for (const QString &text : eSizes->text().split(',', Qt::SkipEmptyParts)) {
    bool number = false;
    const int size = text.trimmed().toInt(&number);
    if (!number || size < 8 || size > 256) {
      *Error = tr("Sizes are numbers of pixels from 8 to 256, separated by commas");
      return false;
    }
    sizes.push_back(size);
  }
  // An empty field, or one of commas only, installs the DefaultCursorSizes.
  if (sizes.empty())
    sizes.assign(std::begin(DefaultCursorSizes), std::end(DefaultCursorSizes));
  try {
    std::vector<std::string> notes;
    // UserIconsDir is called inside the try, so any exception from it ends in Error like the
    // others.
    const auto themes = FThemes.isEmpty() ? UserIconsDir() : PathOf(FThemes);
    // FThemeFolder changes only when WriteCursorTheme returns, and the notes it gives are added
    // below the scheme's notes.
    FThemeFolder =
        TextOf(WriteCursorTheme(FScheme, eName->text().toStdString(), sizes, themes, notes));
    for (const std::string &note : notes)
      mNotes->appendPlainText(QString::fromStdString(note));
    return true;
  } catch (const TPathError &e) {
    *Error = TextOf(e.Path()) + ": " + QString::fromStdString(e.what());
  } catch (const std::exception &e) {
    *Error = QString::fromStdString(e.what());
  }
  return false;
}

} // namespace glyx
