#pragma once

#include <QString>

// The name order of CompareByname (utils.h) for names already read as text:
// a sort of many names reads each name once instead of at every comparison.
bool CompareNamesAsText(const QString& t1, const QString& t2);
