#pragma once
// The file dialog both picture editors open: PNG, JPG and BMP files, the
// application's name as caption. Returns the first chosen file, or an empty
// text when the dialog was left without accepting; `accepted` tells the two
// empty cases apart.

#include <QString>

QString choosePictureFile(const QString& startDir, bool* accepted = nullptr);
