#pragma once
// Answers the modal boxes a widget test runs into: every visible message
// box is read (its texts kept, in order) and closed; a picture file dialog
// is answered with the path given, or cancelled. Polls on a short timer, so
// it also reaches boxes opened inside another modal loop.

#include "dialog/customUI/cmessagedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QObject>
#include <QStringList>
#include <QTimer>

class ModalAnswerer : public QObject
{
public:
    ModalAnswerer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start();
    }

    // The texts of every message box closed so far.
    QStringList messages() const { return m_messages; }
    bool sawMessage(const QString& text) const { return m_messages.join(QLatin1Char('\n')).contains(text); }
    void clear()
    {
        m_messages.clear();
        m_fileDialogs = 0;
    }
    // The next file dialog picks this file (an empty path cancels it).
    void setFileAnswer(const QString& path) { m_filePath = path; }
    int fileDialogsSeen() const { return m_fileDialogs; }

private:
    void answer()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto* box = qobject_cast<CMessageDialog*>(widget)) {
                QStringList texts;
                for (QLabel* label : box->findChildren<QLabel*>()) {
                    if (!label->text().isEmpty())
                        texts << label->text();
                }
                m_messages << texts.join(QLatin1Char(' '));
                box->reject();
            } else if (auto* files = qobject_cast<QFileDialog*>(widget)) {
                ++m_fileDialogs;
                if (m_filePath.isEmpty()) {
                    files->reject();
                } else {
                    files->selectFile(m_filePath);
                    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                }
            }
        }
    }

    QTimer m_timer;
    QStringList m_messages;
    QString m_filePath;
    int m_fileDialogs = 0;
};
