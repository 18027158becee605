#pragma once
// The bar above the wall canvas with one button per screen group that fits
// its width and a drop button that opens a searchable list of all of them.
// Choosing a group announces it (switchScrn); the container makes it
// current. The bar reads the model's screen list afresh for every fit and
// keeps only the visible range.

#include <QFrame>
#include <QList>
#include <QPair>

#include <vector>

class CAutoFitTextButton;
class CScrnWidgetData;
class CToolButton;
class QHBoxLayout;
class QModelIndex;

class CScrnSwitchWidget : public QFrame
{
    Q_OBJECT
public:
    CScrnSwitchWidget(CScrnWidgetData* pScrnData, QWidget* parent = nullptr);
    ~CScrnSwitchWidget() override;

    // The shown range and its buttons, for the container and the tests.
    size_t startShowIndex() const { return m_startShowIndex; }
    size_t endShowIndex() const { return m_endShowIndex; }
    bool isDropShown() const { return m_bShowDropBtn; }
    const std::vector<CAutoFitTextButton*>& buttons() const { return m_vpAutoButton; }
    CToolButton* dropButton() const { return m_pDropButton; }

signals:
    void switchScrn(qint64 scrnID);

public slots:
    void updateScrnSwitch(int64_t scrnID);
    void onPressDown();
    void onDropDown();
    void onMenuTriged(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool preCalBtnIndex();
    bool preCalStartBtnIndex();
    bool tryCalStartEnd(size_t index);
    int buttonWidth(const QString& name) const;
    int reservedWidth() const;
    int listIndexOf(int64_t scrnID) const;
    void clampRange(size_t count, size_t& start, size_t& end) const;

    size_t m_startShowIndex = 0;
    size_t m_endShowIndex = 0;
    bool m_bShowDropBtn = false;
    std::vector<CAutoFitTextButton*> m_vpAutoButton;
    // What the buttons were built for: walls shown (id, name) and the wall chosen.
    QList<QPair<qint64, QString>> m_built;
    int64_t m_builtChecked = 0;
    QHBoxLayout* m_pHBoxLayout = nullptr;
    CToolButton* m_pDropButton = nullptr;
    CAutoFitTextButton* m_pMeasure = nullptr; // never shown: measures button widths
    CScrnWidgetData* m_pScrnData = nullptr;   // not owned
};
