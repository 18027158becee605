/*
 * Runs a modal picture chooser and returns the path picked. choosePictureFile asks
 * pictureStartFolder where to open, lets fitParts size Qt's own dialog, and after a successful
 * choice stores the folder in lastFolder, which the next call consults. That folder lives in a
 * static variable, so it lasts until the program ends.
 */
#include "dialog/scrn/scrndialog/picturefiledialog.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTreeView>

#include <algorithm>

namespace {
constexpr int kDialogWidthPx = 880;
constexpr int kDialogHeightPx = 560;
constexpr int kSideBarMinWidthPx = 160;
constexpr int kButtonWidthPx = 96;
constexpr int kButtonHeightPx = 28;

// The folder of the picture chosen last in this run, shared by both editors.
QString& lastFolder()
{
    // Empty until the first accepted choice, which makes pictureStartFolder pass over it. The
    // reference returned lets choosePictureFile assign to it.
    static QString folder;
    return folder;
}

// Qt's dialog sizes its columns for short dates and a narrow side bar, and
// the kit's button style has no padding: give each part the room its texts
// need.
void fitParts(QFileDialog& dialog)
{
    // screenAt gives null when the cursor is on no screen, hence the fallback to the primary one.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QSize size(kDialogWidthPx, kDialogHeightPx);
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size);

    // The parts are found by the object names Qt gives them inside its own dialog. A name that is
    // not found just leaves that part with its default size.
    if (auto* sideBar = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
        auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
        // Room for the longest entry, the frame on both sides and a scroll bar. With 150, 1 and 16
        // pixels that is 168, leaving 712 of 880 for the files; an entry of 100 gives 118, so the
        // minimum of 160 applies.
        const int sideWidth = std::max(kSideBarMinWidthPx, sideBar->sizeHintForColumn(0) + 2 * sideBar->frameWidth()
                                                               + sideBar->verticalScrollBar()->sizeHint().width());
        sideBar->setMinimumWidth(sideWidth);
        if (splitter)
            splitter->setSizes({sideWidth, size.width() - sideWidth});
    }
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        // Otherwise the last column would also take spare width, which is meant for the name in
        // column 0.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // The rows arrive from the model's own thread: size, type and date
        // take the width of their texts once the folder is listed.
        if (auto* model = qobject_cast<QFileSystemModel*>(tree->model())) {
            // Using the tree as context ends the connection when the tree is destroyed. The widths
            // are fitted again for every folder loaded, starting at column 1 because the name
            // column stretches.
            QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, [tree] {
                for (int column = 1; column < tree->header()->count(); ++column)
                    tree->resizeColumnToContents(column);
            });
        }
    }
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        for (QPushButton* button : buttons->findChildren<QPushButton*>())
            button->setMinimumSize(kButtonWidthPx, kButtonHeightPx);
    }
}
} // namespace

QString pictureStartFolder(const QString& startDir)
{
    const QString candidates[] = {startDir, lastFolder(),
                                  QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)};
    // The first candidate that is an existing folder wins. An empty text, a path to a file or a
    // folder removed since the last choice falls through to the next.
    for (const QString& folder : candidates) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return QFileInfo(folder).absoluteFilePath();
    }
    return QDir::homePath();
}

QString choosePictureFile(const QString& startDir, bool* accepted)
{
    QFileDialog dialog(nullptr, QGuiApplication::applicationDisplayName(), pictureStartFolder(startDir),
                       QCoreApplication::translate("PictureFileDialog", "图片文件 (*.png *.jpg *.bmp)"));
    dialog.setObjectName(QString::fromLatin1(pictureFileDialogName()));
    // Must come before fitParts: a native dialog has none of the Qt child widgets it looks for.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setLabelText(QFileDialog::FileName, QCoreApplication::translate("PictureFileDialog", "文件名:"));
    dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("PictureFileDialog", "打开"));
    dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("PictureFileDialog", "取消"));
    fitParts(dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Written for both outcomes, before either early return, so the caller can rely on it even
    // when the path is empty.
    if (accepted)
        *accepted = ok;
    if (!ok)
        return QString();
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return QString();
    // Reached only after an accepted choice, so cancelling leaves the remembered folder as it was.
    lastFolder() = QFileInfo(files.first()).absolutePath();
    return files.first();
}
