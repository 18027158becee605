#pragma once
// What the LED and the LCD wall forms share: their field layout, the 16-byte
// wall name, the frame-rate box, releasing every binding of the wall, and
// starting and stopping output marking and output test.

#include "cprotocoldata.h"

#include <QString>

#include <functional>

class CBanWheelComboBox;
class CColorButton;
class CLineEdit;
class CSpliceSettingsWidgetData;
class LineEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace wallform {

const int kNameBytes = 16;

// The form's frame: grey background, bold title, a rule, and the padded
// panel whose layout is returned for the fields.
QVBoxLayout* buildFrame(QWidget* form, const QString& title);
QLabel* fieldLabel(const QString& text, QWidget* parent, int width = 0);
// A numeric edit of 100 x 32.
CLineEdit* numberEdit(QWidget* parent);
// Two labelled controls side by side, 4 pixels below what came before;
// `labels` receives the label row's two labels when given.
void addPair(QVBoxLayout* box, const QString& left, QWidget* leftControl, const QString& right,
             QWidget* rightControl, QWidget* parent, QLabel** labels = nullptr);
// The buttons under a form, closing its column: output marking and output
// test (checkable, "checkButton"), then clearing the wall's bindings.
struct BottomButtons
{
    QPushButton* mark;
    QPushButton* test;
    QPushButton* clear;
};
BottomButtons addBottomButtons(QVBoxLayout* box, QWidget* parent);
// The 16-byte name edit of a form.
LineEdit* nameEdit(QWidget* parent);
// A frame-rate box of 100 x 32 with 24, 30, 50 and 60 Hz.
CBanWheelComboBox* frameRateBox(QWidget* parent);

// The typed name, cut to 16 local bytes (never half a character) with the
// cursor kept, stored in the wall.
void takeName(LineEdit* edit, QString text, sScrnLayoutInfo& wall);
// Selects the wall's frame rate; a rate outside the box loads as its first
// entry (24 Hz), written back to the wall.
void loadFrameRate(CBanWheelComboBox* box, sScrnLayoutInfo& wall);
// The frame rate of a box entry such as "50Hz".
int frameRateOf(const QString& text);
// Asks for the wall's background colour; true when one was chosen (shown on
// the button and stored opaque).
bool pickBackColour(QWidget* form, CColorButton* button, sScrnLayoutInfo& wall);
// Asks before every binding of the wall is cleared.
bool confirmClearBindings(QWidget* form);
// Every bound node goes back to the free list; every channel is unbound.
void releaseBindings(sScrnLayoutInfo& wall, CSpliceSettingsWidgetData* pData);

// Output marking (1549) and output test (1548) of the wall, from a checkable
// button of `form`. A wall the manager does not know yet is refused with a
// tip. The button shows what the operator asked (start or stop); a refusal,
// or no link, shows it back and warns; no answer in time tells "not answered
// yet" and keeps it, as the manager may still carry it out.
void outputMark(QWidget* form, QPushButton* button, CSpliceSettingsWidgetData* pData, qint64 scrnID, bool check);
void outputTest(QWidget* form, QPushButton* button, CSpliceSettingsWidgetData* pData, qint64 scrnID, bool check);
// The manager keeps no state of them that the client reads: a start or stop
// left unanswered and refused after all (sigLateRefusal, told by the main
// window) shows the buttons back, for the wall `wallOf` answers.
void followLateRefusals(QWidget* form, QPushButton* markButton, QPushButton* testButton,
                        const std::function<qint64()>& wallOf);
// Stops a running test, then a running marking.
void stopOutput(QWidget* form, QPushButton* markButton, QPushButton* testButton, CSpliceSettingsWidgetData* pData,
                qint64 scrnID);

} // namespace wallform
