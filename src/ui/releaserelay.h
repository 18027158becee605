#pragma once
// Buttons of the workspace swallow their own mouse events; posting a plain
// release (no button, position (0, 0)) to the widget that holds them lets the
// page see a click outside the canvas, which clears the window selection.

class QWidget;

void postMouseRelease(QWidget* target);
