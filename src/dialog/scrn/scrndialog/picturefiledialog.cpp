#include "dialog/scrn/scrndialog/picturefiledialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>

QString choosePictureFile(const QString& startDir, bool* accepted)
{
    QFileDialog dialog(nullptr, QGuiApplication::applicationDisplayName(), startDir,
                       QStringLiteral("Image Files (*.png *.jpg *.bmp)"));
    dialog.setObjectName(QStringLiteral("pictureFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::FileName, QCoreApplication::translate("PictureFileDialog", "文件名:"));
    dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("PictureFileDialog", "打开"));
    dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("PictureFileDialog", "取消"));
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (accepted)
        *accepted = ok;
    if (!ok)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
