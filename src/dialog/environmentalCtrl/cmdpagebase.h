#pragma once
// What the four connection pages of the command editor share: the row of
// label and input sizes, the equipment-kind and command-group boxes, the
// message box of a refused input, and the hexadecimal command text rules of
// the serial and LAN pages.

#include <QString>
#include <QVector>
#include <QWidget>

class CBanWheelComboBox;
class CenterCtrlWidgetData;
class QLabel;
class QLineEdit;
struct CenterCtrlCmd;

class CmdPageBase : public QWidget
{
    Q_OBJECT
public:
    static const int LABEL_H = 24;
    static const int EDIT_H = 28;
    static const int LINE_EDIT_WIDTH = 300;
    static const int CMD_MAX_BYTE_LEN = 1024;

    CmdPageBase(CenterCtrlWidgetData* cmdData, QWidget* parent);

    virtual void InitWidgetData() = 0;
    virtual void SetCurrentCmdData(CenterCtrlCmd* cmd) = 0;
    virtual bool GetCurrentCmdData(CenterCtrlCmd& cmd) = 0;
    virtual void SetEnableCtl(bool enable) = 0;

    // Hexadecimal command text: white space separates groups of whole bytes.
    // Gives the digits without white space (case kept), or an empty text when
    // a group has an odd number of digits or a character is not a digit.
    static QString packedHexText(const QString& text, bool* valid);
    // Shows a refusal the way the pages do (a tip box that closes itself).
    static void showTip(const QString& text);

signals:
    void SigSetTipsVisible(bool visible);

protected:
    // One input of a page's form, with its label above it.
    struct Field {
        QString label;
        bool required;
        QWidget* input;
        bool wholeRow = false;
    };
    // Lays the fields out two to a row, in order; a whole-row field starts
    // and fills its own row.
    void layOutFields(const QVector<Field>& fields, int horizontalSpacing);
    QLabel* makeLabel(const QString& text, bool required);
    CBanWheelComboBox* makeBox(const QStringList& entries);
    QLineEdit* makeHexEdit();
    void fillGroupBox();
    void selectGroup(qint64 groupID);
    qint64 chosenGroupID() const;
    // Over-length state of a hexadecimal field; emits SigSetTipsVisible on
    // every crossing and paints the field red while over.
    void trackLength(QLineEdit* edit, const QString& text);
    // The checks shared by the hexadecimal pages; false after a tip.
    bool checkHexCommand(const QString& text, QString& packed);

    // Node pages (serial, IR, relay/PC): the node box and its read-only IP.
    void createNodeInputs();
    void fillNodeBox();
    void selectNode(qint64 nodeID);
    // False after a tip when no node is chosen.
    bool checkNode() const;
    qint64 chosenNodeID() const;
    void OnNodeNameChanged(const QString& name);

    CenterCtrlWidgetData* _cmdData;
    CBanWheelComboBox* _ctrlDev = nullptr;
    CBanWheelComboBox* _cmdGroup = nullptr;
    CBanWheelComboBox* _nodeName = nullptr;
    QLineEdit* _nodeIpEdit = nullptr;
    bool _isOverLenCmdEdit = false;
};
