/*
 * Hands out constant labels through static functions, so callers need no instance and the
 * characters stay in read-only data instead of being allocated for each call.
 */
#pragma once
// Fixed English texts shared by several kit widgets (not translated).

#include <QString>

class CCommonTranslate
{
public:
    static QString OK() { return QStringLiteral("OK"); }
    static QString Cancel() { return QStringLiteral("Cancel"); }
    static QString Apply() { return QStringLiteral("Apply"); }
    static QString Video() { return QStringLiteral("Video"); }
    static QString Audio() { return QStringLiteral("Audio"); }
    static QString Picture() { return QStringLiteral("Picture"); }
    static QString Folder() { return QStringLiteral("Folder"); }
    static QString Compound() { return QStringLiteral("Compound"); }
    // Written as one word, like TestChart, whereas the capture card text has a space; code that
    // compares these texts must match the exact spelling.
    static QString WebPage() { return QStringLiteral("WebPage"); }
    static QString CaptureCard() { return QStringLiteral("Capture Card"); }
    static QString Text() { return QStringLiteral("Text"); }
    static QString TestChart() { return QStringLiteral("TestChart"); }
    static QString Weather() { return QStringLiteral("Weather"); }
    static QString Timer() { return QStringLiteral("Timer"); }
};
