#pragma once
// The file dialog both picture editors open: PNG, JPG and BMP files, the
// application's name as caption. Returns the first chosen file, or an empty
// text when the dialog was left without accepting; `accepted` tells the two
// empty cases apart.
//
// It opens in `startDir` when that is a folder, else in the folder a picture
// was last chosen from in this run, else in the user's pictures folder (home
// when there is none); never in the program's working folder. It is sized to
// show its side bar, its columns and its buttons whole.

#include <QString>

QString choosePictureFile(const QString& startDir, bool* accepted = nullptr);

// The folder the dialog opens in, by the rule above.
QString pictureStartFolder(const QString& startDir);

// The object name of the dialog while it runs (tests find it by it).
inline const char* pictureFileDialogName()
{
    return "pictureFileDialog";
}
