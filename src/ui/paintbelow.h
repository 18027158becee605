#pragma once
// Paints at once what a closed dialog covered of the window below it. A
// dialog's close is often followed by a request that blocks the GUI thread
// for its wait (a delete confirmed, a save); the window system's expose
// event for the uncovered area would be handled only after that wait, and
// the area would keep the dialog's picture, or none, meanwhile.

class QWidget;

// `dialog`: a top-level window just hidden; every shown window it covered
// is painted there.
void paintBelow(QWidget* dialog);
