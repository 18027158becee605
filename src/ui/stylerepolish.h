#pragma once
// Re-applies the application style sheet to a widget whose object name
// changed at run time, so the rule of the new name takes effect at once.

class QWidget;

void repolish(QWidget* widget);
