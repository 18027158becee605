#pragma once
// The benchmarks' video wall: one 3840 x 2160 wall shown at 1600 pixels
// wide, filled with a grid of equal windows, each showing a signal of its
// own that plays the same stream.

#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "dialog/scrn/cscrnviewwidget.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace bench {

constexpr qint64 kBenchScrn = 1;

// Adds the wall and columns x columns windows to `data` and their signals
// to the signal store; returns the signals' ids, window by window.
inline std::vector<long long> fillBenchWall(CScrnWidgetData& data, const QString& url, int columns)
{
    constexpr int kWallWidth = 3840;
    constexpr int kWallHeight = 2160;
    sScrnBasicInfo wall;
    wall.scrnID = kBenchScrn;
    wall.width = kWallWidth;
    wall.height = kWallHeight;
    data.addScrn(wall);
    data.setCurScrnID(kBenchScrn);
    data.setCurScrnScale(1600.0 / kWallWidth);
    const int windowWidth = kWallWidth / columns;
    const int windowHeight = kWallHeight / columns;
    std::vector<long long> ids;
    for (int i = 0; i < columns * columns; ++i) {
        sSignalInfo signal;
        signal.signalID = 1000 + i;
        signal.signalName = "bench " + std::to_string(i);
        signal.streamURL = url.toStdString();
        signal.status = e_online;
        CSignalSource::getInstance()->addSignal(signal);
        ids.push_back(signal.signalID);
        const QRect rect((i % columns) * windowWidth, (i / columns) * windowHeight, windowWidth, windowHeight);
        data.addScrnWnd(kBenchScrn, sScrnWnd(2000 + i, signal.signalID, rect, rect, i + 1, i + 1));
    }
    return ids;
}

// The wall canvas alone in `window`, both `size` large, showing the bench
// wall of `data` at its scale; the window shown. The canvas is the window's.
inline CScrnViewWidget* showBenchWall(QWidget& window, CScrnWidgetData& data, QSize size)
{
    auto* canvas = new CScrnViewWidget(&data, &window);
    canvas->setGeometry(QRect(QPoint(0, 0), size));
    window.resize(size);
    canvas->scrnChanged(kBenchScrn);
    canvas->refreshScale();
    window.show();
    return canvas;
}

} // namespace bench
