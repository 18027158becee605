#pragma once

#include <QHash>

class QWidget;
class CWidgetData;

// Settings shared by every widget registered with one frameless helper.
class CFramelessHelperPrivate
{
public:
    QHash<QWidget*, CWidgetData*> m_hashWidgetData; // owned by the helper
    bool m_bWidgetMovable = false;
    bool m_bWidgetResizable = true;
    bool m_bRubberOnResize = false;
    bool m_bRubberOnMove = false;
};
