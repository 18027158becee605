/*
 * Plain data that CTitleBar's methods share; the three vectors hold six entries indexed by
 * EButton, and the widget pointers stay null until InitWidget runs.
 */
#pragma once

#include <QPoint>
#include <QVector>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QMenuBar;
class CTitleBar;

// State of a title bar.
class CTitleBarPrivate
{
public:
    CTitleBar* m_pTitleBar = nullptr;
    bool m_bIsMaximized = false;
    QLabel* m_pLabelTitle = nullptr;
    QVector<QAbstractButton*> m_vecButtons = QVector<QAbstractButton*>(6, nullptr);
    // Visibility asked for, which can differ from what is shown.
    QVector<bool> m_vecButtonVisible = QVector<bool>(6, true);
    QVector<bool> m_vecButtonEnabled = QVector<bool>(6, true);
    QHBoxLayout* m_pLeftTitleBtnLayout = nullptr;
    QHBoxLayout* m_pRightTitleBtnLayout = nullptr;
    QMenuBar* m_pRightMenuBar = nullptr;
    bool m_bSupportDoubleClicked = false;
    bool m_bMainTitleBar = false;
    QPoint m_ptLeftMouseDown;
    // Cursor position minus the window's top-left corner.
    QPoint m_ptDragPos;
    bool m_bMousePressed = false;
    bool m_bDragging = false; // the held press has travelled far enough to drag
};
