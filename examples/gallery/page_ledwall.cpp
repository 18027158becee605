// Section: the LED wall editor's form and canvas on a sample wall, wired to
// each other as the wall editor wires them.
#include <QHBoxLayout>
#include <QScrollArea>

#include "core/csplicesettingswidgetdata.h"
#include "dialog/systemsetting/scrnmanage/cledpaintwidget.h"
#include "dialog/systemsetting/scrnmanage/cledscrnsettingswidget.h"
#include "gallery.h"

namespace {

// A 2 x 2 LED wall of 3840 x 2160 channels, two of them bound, and two free
// output nodes to drop.
struct SampleLedWall
{
    // Order matters: the wall's size and grid are set first, the channels are derived from them,
    // and only then are nodes bound to channels.
    SampleLedWall()
    {
        wall.scrnID = 1001;
        wall.scrnName = "LED大屏";
        wall.scrnWidth = 7680;
        wall.scrnHeight = 4320;
        wall.rowCount = 2;
        wall.colCount = 2;
        wall.backColor = 0xFF111111u;
        // evenGridChannels reads the fields set above. A 2 x 2 grid gives four channels of 7680 /
        // 2 = 3840 by 4320 / 2 = 2160, so the indexes 0 and 3 used below exist.
        wall.vChannelInfo = CSpliceSettingsWidgetData::evenGridChannels(wall);
        wall.vChannelInfo[0].decoderID = 501;
        wall.vChannelInfo[0].decoderIP = "127.0.0.21";
        wall.vChannelInfo[3].decoderID = 502;
        wall.vChannelInfo[3].decoderIP = "127.0.0.22";
        sNodeListInfo nodes;
        // Nodes get the ids 501 to 504. The first two repeat the ids and IPs bound to channels 0
        // and 3, so they go into the used list; 503 and 504 go into the free one.
        for (int i = 1; i <= 4; ++i) {
            sNodeBasicInfo node;
            node.decoderID = 500 + i;
            node.ip = "127.0.0." + std::to_string(20 + i);
            node.name = "输出节点" + std::to_string(i);
            (i <= 2 ? nodes.vUsedNode : nodes.vNotusedNode).push_back(node);
        }
        data.replaceNodes(nodes);
    }
    sScrnLayoutInfo wall;
    CSpliceSettingsWidgetData data;
};

QWidget* buildLedWallPage()
{
    auto* page = new QWidget;
    // The sample lives as long as the page.
    auto* sample = new SampleLedWall;
    // The sample is not a QObject and cannot be a child of the page, so the destroyed signal is
    // used to delete it.
    QObject::connect(page, &QObject::destroyed, [sample] { delete sample; });
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* canvas = new CLedPaintWidget(sample->wall, &sample->data, page);
    // The form gets pointers into the sample, so the sample must stay at a fixed address while the
    // form is in use.
    auto* form = new CLEDScrnSettingsWidget(&sample->wall, &sample->data);
    auto* scroll = new QScrollArea(page);
    scroll->setFixedWidth(240);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the form, which is why the form is created without a
    // parent.
    scroll->setWidget(form);
    layout->addWidget(canvas, 1);
    layout->addWidget(scroll);
    // The connections are made before the form is initialised, so signals it sends during
    // initLedSettingsData already reach the canvas.
    QObject::connect(form, &CLEDScrnSettingsWidget::sigUpdateLedScrnPaint, canvas, &CLedPaintWidget::updateLedPaint);
    QObject::connect(form, &CLEDScrnSettingsWidget::sigCurChannelEdit, canvas, &CLedPaintWidget::curChannelChanged);
    QObject::connect(canvas, &CLedPaintWidget::sigCurChannelClicked, form, &CLEDScrnSettingsWidget::updateCurChannel);
    form->initLedSettingsData();
    canvas->updateLedPaint();
    // Form and canvas are given the same channel directly, so they start out agreeing without a
    // click.
    form->updateCurChannel(2);
    canvas->curChannelChanged(2);
    return page;
}

const bool registered = Gallery::addSection({610, QStringLiteral("LED wall editor"), &buildLedWallPage, nullptr});
} // namespace
