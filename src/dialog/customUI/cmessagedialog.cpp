/*
 * Fills the dialog frame in two ways: one message, or a summary and table of failed import rows.
 * Only the message form creates the timer, so a null m_pHiddenTimer marks the import form and the
 * methods test for it. For tip and success boxes, showing the dialog starts the countdown, and
 * each tick rewrites the button until the box accepts itself.
 */
#include "dialog/customUI/cmessagedialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The box lives on the stack, which works because exec() blocks until it is closed.
void CMessageDialog::showModal(const QString& content, EDialogType type, QWidget* parent)
{
    CMessageDialog box(content, parent, type);
    box.exec();
}

CMessageDialog::CMessageDialog(QString content, QWidget* parent, EDialogType type)
    : CCustomDialog(parent, type)
    , m_type(type)
{
    // With Cancel hidden, the box can still be rejected by the title bar's close button.
    setHiddenCancel();
    m_pSureButton->setText(tr("退出"));

    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    auto* message = new QLabel(m_pCustomWidget);
    message->setFixedWidth(432);
    message->setStyleSheet(QStringLiteral("color: rgba(196, 196, 196, 1);"));
    // Messages quote names from the manager and the operator: never markup.
    message->setTextFormat(Qt::PlainText);
    message->setText(content);
    message->setWordWrap(true);
    message->adjustSize();
    layout->addWidget(message);

    // Created for every message type but started only in showEvent(), and only when countsDown()
    // holds.
    m_pHiddenTimer = new QTimer(this);
    m_pHiddenTimer->setInterval(1000);
    connect(m_pHiddenTimer, &QTimer::timeout, this, &CMessageDialog::timeoutAction);
}

CMessageDialog::CMessageDialog(const std::vector<importInfo>& results, QWidget* parent)
    : CCustomDialog(parent, e_null)
    , m_type(e_null)
{
    m_pTitle->setText(tr("导入"));
    m_pSureButton->setText(tr("退出"));
    setHiddenCancel();

    std::vector<importInfo> failed;
    // Status 1 to 4 means failed; any other value counts as imported. Statuses 0, 0, 2, 3 give two
    // table rows and the summary 2/4.
    std::copy_if(results.begin(), results.end(), std::back_inserter(failed),
                 [](const importInfo& row) { return row.status >= 1 && row.status <= 4; });
    const int total = int(results.size());
    const int imported = total - int(failed.size());

    auto* summary = new QHBoxLayout;
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(0);
    auto* summaryText = new QLabel(tr("导入成功: "), m_pCustomWidget);
    summaryText->setStyleSheet(QStringLiteral("color: white;"));
    // Rich text on purpose (the count in green); it holds numbers only.
    auto* counts = new QLabel(QStringLiteral("<font color ='green'>%1</font>/%2").arg(imported).arg(total),
                              m_pCustomWidget);
    counts->setTextFormat(Qt::RichText);
    counts->setStyleSheet(QStringLiteral("color: white;"));
    summary->addWidget(summaryText);
    summary->addStretch();
    summary->addWidget(counts);

    auto* table = new QTableWidget(int(failed.size()), 3, m_pCustomWidget);
    table->setHorizontalHeaderLabels({tr("信号源"), QStringLiteral("ID"), tr("失败原因")});
    for (int column = 0; column < 3; ++column) {
        // Three columns of 148 px add up to the table's fixed width of 444.
        table->setColumnWidth(column, 148);
    }
    table->setFixedWidth(444);
    // Three failures give 30 + 90 = 120 px. From ten rows on the height stays at 330 and the table
    // scrolls.
    table->setFixedHeight(std::min(30 + 30 * int(failed.size()), 330));
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->verticalHeader()->hide();
    // 30-px header and rows, no frame: the height formula fits the rows exactly.
    table->verticalHeader()->setDefaultSectionSize(30);
    table->horizontalHeader()->setFixedHeight(30);
    table->setFrameShape(QFrame::NoFrame);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    table->setStyleSheet(QStringLiteral("QTableWidget::item:selected{ background-color:transparent; }"));
    for (int row = 0; row < int(failed.size()); ++row) {
        auto* name = new QTableWidgetItem(QString::fromStdString(failed[row].name));
        name->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 0, name);
        auto* id = new QTableWidgetItem(QString::number(failed[row].signalID));
        id->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 1, id);
        QString reason;
        switch (failed[row].status) {
        case 1:
            reason = tr("ID重复");
            break;
        case 2:
            reason = tr("ID为0");
            break;
        case 4:
            reason = tr("管理设备尚未应答");
            break;
        // Within the filtered range only status 3 gets here.
        default:
            reason = tr("上传失败");
            break;
        }
        // Created without a parent: setCellWidget() hands the label to the table, which then owns
        // it.
        auto* label = new QLabel(reason);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color:  rgba(218, 40, 40, 1);"));
        table->setCellWidget(row, 2, label);
    }

    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignCenter);
    layout->addLayout(summary);
    layout->addWidget(table);
}

void CMessageDialog::SetTitle(QString title)
{
    m_pTitle->setText(title);
}

void CMessageDialog::setTickIntervalMs(int intervalMs)
{
    if (m_pHiddenTimer != nullptr) {
        m_pHiddenTimer->setInterval(intervalMs);
    }
}

// The null test comes first for the import form. Errors, warnings and inquiries stay open until
// the operator closes them.
bool CMessageDialog::countsDown() const
{
    return m_pHiddenTimer != nullptr && (m_type == e_tip || m_type == e_suc);
}

void CMessageDialog::showCountdown()
{
    m_pSureButton->setText(tr("知道了") + QStringLiteral("   (%1s)").arg(_countdown));
}

void CMessageDialog::showEvent(QShowEvent* event)
{
    if (countsDown()) {
        // Replaces the constructor's button text before the box appears, so the first second
        // already shows the full count.
        showCountdown();
        m_pHiddenTimer->start();
    }
    CCustomDialog::showEvent(event);
}

// Starting from 3, the ticks leave 2, 1 and 0, and the third one closes the box with the same
// result as a click on the button. accept() is called directly, so onOK() does not run on this
// path and the timer has to be stopped here.
void CMessageDialog::timeoutAction()
{
    --_countdown;
    if (_countdown < 1) {
        m_pHiddenTimer->stop();
        accept();
    }
    showCountdown();
}

// Stops the countdown on a click, before the base class accepts, so that no later tick accepts the
// box a second time.
void CMessageDialog::onOK()
{
    if (m_pHiddenTimer != nullptr) {
        m_pHiddenTimer->stop();
    }
}

void CMessageDialog::onCancel()
{
}
