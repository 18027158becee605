#pragma once
// The widget gallery: every kit widget with sample data, one section per
// page. A section is added by one registration in its own source file:
//
//   static const bool registered = Gallery::addSection(
//       {40, "Buttons", &buildButtonsPage, nullptr});
//
// The page shows the widgets; the optional shots function builds top-level
// widgets (dialogs, toasts) that --screenshot grabs next to the page.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace Gallery {
struct Section
{
    int order = 0;       // place in the list, ascending
    QString title;
    std::function<QWidget*()> buildPage;
    std::function<QList<QWidget*>()> buildShots;
};

bool addSection(const Section& section);
QList<Section> sections();

// Helpers for pages: a titled group box around widgets laid out in a row or
// a column, and a caption label.
QWidget* caption(const QString& text);
} // namespace Gallery
