#pragma once
// The OSD dialog's text panel: the text and how it is drawn (family, pixel
// size, bold, italic, colour, alignment). Writes straight into the dialog's
// OSD record and announces each change; sends nothing itself.

#include <QFrame>

struct sOSDParam;
class CFontColorButton;
class CFontSizeCombox;
class CFontStyleCombox;
class QPushButton;
class TextEdit;

class OsdFontParamWidget : public QFrame
{
    Q_OBJECT
public:
    // The record is not owned and must outlive the panel.
    OsdFontParamWidget(sOSDParam* OSDParam, QWidget* parent = nullptr);
    ~OsdFontParamWidget() override;

    // Shows the record's text fields.
    void InitOSDFontParam();
    // The family box shows no family until a record is shown (the OSD has
    // not come): none of this machine's families as if it were the OSD's.
    void showNoFamily();

    // Bit `index` (modulo 32) of x as 0 or 1.
    static int getbit(int x, int index);

    QPushButton* alignButton(int index) const;
    QPushButton* boldButton() const { return m_pFontBold; }
    QPushButton* italicButton() const { return m_pFontItalic; }
    CFontColorButton* colorButton() const { return m_pFontColor; }
    CFontStyleCombox* fontTypeBox() const { return m_pFontType; }
    CFontSizeCombox* fontSizeBox() const { return m_pFontSize; }
    TextEdit* textEdit() const { return m_pTextEdit; }

signals:
    void SigFontParamChanged();

private:
    QPushButton* makeToolButton(const QString& icon, const QString& tip, bool checkable);
    void onHorizontalAlign(int bit, bool checked);
    void onFontColor();
    int fontBoxWidth() const;

    QWidget* m_pOSDFontWidget = nullptr;
    QPushButton* m_pAlignLeft = nullptr;
    QPushButton* m_pAlignHCenter = nullptr;
    QPushButton* m_pAlignRight = nullptr;
    QPushButton* m_pAlignVCenter = nullptr;
    CFontColorButton* m_pFontColor = nullptr;
    QPushButton* m_pFontBold = nullptr;
    QPushButton* m_pFontItalic = nullptr;
    CFontStyleCombox* m_pFontType = nullptr;
    CFontSizeCombox* m_pFontSize = nullptr;
    TextEdit* m_pTextEdit = nullptr;
    sOSDParam* m_pOSDParam = nullptr; // not owned
    // While a record is shown, the family the combo picks (the nearest
    // installed one) is not written back: the manager keeps the stored name.
    bool m_bShowing = false;
};
