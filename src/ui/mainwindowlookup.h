#pragma once
// The kit's one way to the application's main window: dialogs without a
// parent, toasts and tips attach to it. Before the shell shows it (and in
// tests) there is none, and callers fall back to the primary screen.

class QWidget;

// The last top-level widget of the application that is a MainWindow, or null.
QWidget* findMainWindow();
