#pragma once
// Paints a widget's whole background in one colour (its palette's window
// colour, filled automatically).

class QColor;
class QWidget;

void fillWindow(QWidget* widget, const QColor& colour);
