/*
 * Defines a few program-wide values and reduces an integer to its leading decimal digit.
 */
#include "globaldef.h"

float g_dpi = 1.0f;

namespace GlobalSpace {

const QString STYLE_QSS_FILE_PATH = QStringLiteral(":/res/res/stylesheet/stylesheet.qss");
const QString LOGO_PATH = QStringLiteral(":/res/res/image/title/logo.png");

int GetFirstValueFromInt(int input)
{
    if (input < 1) {
        return 0;
    }
    // 472 becomes 47, then 4.
    while (input > 9) {
        input /= 10;
    }
    return input;
}

} // namespace GlobalSpace
