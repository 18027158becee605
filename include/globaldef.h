#pragma once
// Program-wide constants and the display scale.

#include <QString>

// Display scale of the primary screen (logical DPI / 96), set once at start-up.
// Widgets multiply fixed pixel sizes by it.
extern float g_dpi;

namespace GlobalSpace {

extern const QString STYLE_QSS_FILE_PATH;
extern const QString LOGO_PATH;

constexpr int INT_DOUBLE_TIMES = 2;
constexpr float FLOAT_DOUBLE_TIMES = 2.0f;

// Leading decimal digit of a positive number; 0 for input < 1.
int GetFirstValueFromInt(int input);

} // namespace GlobalSpace
