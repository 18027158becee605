#pragma once
// The audio/video-binding settings page: every encoder as an audio input on
// the left and as a video input on the right. Dropping an audio tile on a
// video tile binds them, a video tile's reset icon unbinds it and the reset
// button drops every binding; each change is sent at once and the bindings
// are then read again.
//
// Owns its data object, job and observer. GUI thread; replies arrive queued
// from the socket thread.

#include <QWidget>

#include <cstdint>

#include "cprotocoldata.h"

class CAudioBindPaintWidget;
class CAudioVideoBindObserver;
class CAudioVideoBindWidgetData;
class CAudioVideoBindWidgetJob;
class CVideoBindPaintWidget;
class QPushButton;
class QScrollArea;

class CAudioVideoBindWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CAudioVideoBindWidget(QWidget* parent = nullptr);
    ~CAudioVideoBindWidget() override;

    void setEnableCtl(bool enable);
    // Asks for the encoders and bindings; only while the page shows.
    void getWidgetData();

    CAudioBindPaintWidget* audioWidget() const { return m_pAudioWidget; }
    CVideoBindPaintWidget* videoWidget() const { return m_pVideoWidget; }
    QPushButton* resetButton() const { return m_pResetBtn; }
    CAudioVideoBindWidgetData* data() const { return m_pData; }

public slots:
    void syncCmdReceive();
    void onAudioVideoBindDataBack();
    void resetAllBind();
    void bindAudioVideo(sBindInfo bindInfo);
    void unbindAudioVideo(int64_t encoderID);

private:
    QWidget* createColumn(const QString& title, const QString& tips, const QString& areaName,
                          const QString& scrollName, QWidget* tiles, QScrollArea** area);

    CAudioBindPaintWidget* m_pAudioWidget = nullptr;
    QScrollArea* m_pVideoScrollArea = nullptr;
    CVideoBindPaintWidget* m_pVideoWidget = nullptr;
    QPushButton* m_pResetBtn = nullptr;
    CAudioVideoBindWidgetData* m_pData = nullptr;
    CAudioVideoBindObserver* m_pBindObserver = nullptr;
    CAudioVideoBindWidgetJob* m_pBindJob = nullptr;
};
