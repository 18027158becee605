// Section: the wall editor on a sample data object: an LED wall with two
// bound channels and an LCD splice, and free output nodes to drop.
#include "core/csplicesettingswidgetdata.h"
#include "dialog/systemsetting/scrnmanage/csinglescrnsetwidget.h"
#include "gallery.h"

namespace {

// Walls and nodes of the sample; lives as long as its page.
struct SampleWalls
{
    SampleWalls()
    {
        sScrnLayoutInfo led;
        led.scrnID = 1001;
        led.scrnName = "LED大屏";
        led.scrnWidth = 7680;
        led.scrnHeight = 4320;
        led.rowCount = 2;
        led.colCount = 2;
        led.backColor = 0xFF111111u;
        // The grid is computed from the fields set above, so size, rows and columns must come
        // first. Two by two over 7680 x 4320 means cells of 3840 x 2160; the bindings below use
        // indexes 0 and 3, the first and last of the four.
        led.vChannelInfo = CSpliceSettingsWidgetData::evenGridChannels(led);
        led.vChannelInfo[0].decoderID = 501;
        led.vChannelInfo[0].decoderIP = "127.0.0.21";
        led.vChannelInfo[3].decoderID = 502;
        led.vChannelInfo[3].decoderIP = "127.0.0.22";
        data.addScrnLayoutInfo(led);
        // Copying keeps the background colour, but also the two node bindings, until vChannelInfo
        // is replaced below.
        sScrnLayoutInfo lcd = led;
        lcd.scrnID = 1002;
        lcd.scrnType = 1;
        lcd.scrnName = "LCD拼接屏";
        lcd.rowCount = 3;
        lcd.colCount = 4;
        lcd.scrnWidth = 7680;
        lcd.scrnHeight = 3240;
        lcd.vChannelInfo = CSpliceSettingsWidgetData::evenGridChannels(lcd);
        data.addScrnLayoutInfo(lcd);
        sNodeListInfo nodes;
        for (int i = 1; i <= 6; ++i) {
            sNodeBasicInfo node;
            // Ids run from 501 to 506. The first two match the decoders bound on the LED wall and
            // go into the used list; the other four stay free.
            node.decoderID = 500 + i;
            node.ip = "127.0.0." + std::to_string(20 + i);
            node.name = "输出节点" + std::to_string(i);
            (i <= 2 ? nodes.vUsedNode : nodes.vNotusedNode).push_back(node);
        }
        data.replaceNodes(nodes);
    }
    CSpliceSettingsWidgetData data;
};

QWidget* buildEditorPage(qint64 scrnID)
{
    auto* sample = new SampleWalls;
    auto* editor = new CSingleScrnSetWidget(&sample->data);
    // The signal comes from the QObject destructor, after the editor's own destructor has
    // finished, so the editor can still use the data while it is being torn down.
    QObject::connect(editor, &QObject::destroyed, [sample] { delete sample; });
    editor->openAndSetScrn(scrnID);
    return editor;
}

// The number must match a scrnID set in SampleWalls. Each page builds its own sample, so edits on
// one don't appear on the other.
const bool ledRegistered = Gallery::addSection(
    {610, QStringLiteral("Wall editor: LED wall"), [] { return buildEditorPage(1001); }, nullptr});
const bool lcdRegistered = Gallery::addSection(
    {611, QStringLiteral("Wall editor: LCD splice"), [] { return buildEditorPage(1002); }, nullptr});
} // namespace
