/*
 * Builds the form for one signal from the member copy of its record and keeps that copy up to date
 * while the user works. Audio input and volume are written into the copy by their handlers,
 * whereas the two names stay in their edits until getSignalInfo merges them. The volume also goes
 * out through a job during editing, so ending the dialog without acceptance does not take it back.
 * The name lists and the right to edit must be set before the user can press OK, because onOK
 * decides by them.
 */
#include "dialog/scrn/scrndialog/csignalpropertydlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "dialog/customUI/cmessagedialog.h"
#include "job/csignallistwidgetjob.h"
#include "logger/clogger.h"
#include "ui/lineedit.h"

namespace {
QLabel* greyLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("greyLabel"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

QLineEdit* readOnlyEdit(const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(true);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setFixedHeight(28);
    return edit;
}

QRadioButton* audioButton(const QString& text, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setIconSize(QSize(14, 14));
    return button;
}

void tip(const QString& text)
{
    CMessageDialog::showModal(text, e_tip);
}
} // namespace

// The record is copied into m_pSignalInfo, which is an object despite its prefix. The caller's
// record is not written here, even though the parameter is a non-const reference; changes come
// back through getSignalInfo.
CSignalPropertyDlg::CSignalPropertyDlg(sSignalInfo& signalInfo, QWidget* parent)
    : CCustomDialog(parent, e_null)
    , m_pSignalInfo(signalInfo)
{
    setAcceptQuit(false);
    m_pTitle->setText(tr("信号源属性"));
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));
    // The names at opening are kept so that onOK can tell an unchanged name from a real duplicate.
    m_openSignalName = QString::fromStdString(m_pSignalInfo.signalName);
    m_openNodeName = QString::fromStdString(m_pSignalInfo.nodeName);

    // Two fields are derived from one status. e_online shows as connected with a signal, e_offline
    // as connected without a signal, and any other value as disconnected without a signal.
    const bool linked = m_pSignalInfo.status == e_offline || m_pSignalInfo.status == e_online;
    const QString connection = linked ? tr("在线") : tr("离线");
    const QString signalState = m_pSignalInfo.status == e_online ? tr("有信号") : tr("无信号");

    auto* body = new QVBoxLayout(m_pCustomWidget);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(32);
    grid->setVerticalSpacing(8);
    const struct
    {
        QString left;
        QString right;
        int height;
    } labelRows[3] = {{tr("信号源名称"), tr("IP地址"), 16}, {tr("节点名称"), tr("连接状态"), 24}, {tr("类型"), tr("信号状态"), 24}};
    for (int row = 0; row < 3; ++row) {
        QLabel* left = greyLabel(labelRows[row].left, m_pCustomWidget);
        QLabel* right = greyLabel(labelRows[row].right, m_pCustomWidget);
        left->setFixedHeight(labelRows[row].height);
        right->setFixedHeight(labelRows[row].height);
        // Labels take the even grid rows and the fields below take the odd ones: for row 2 the
        // labels go to grid row 4 and their fields to row 5.
        grid->addWidget(left, 2 * row, 0);
        grid->addWidget(right, 2 * row, 1);
    }
    m_pSignalName = new LineEdit(m_pCustomWidget);
    m_pSignalName->setFixedHeight(28);
    m_pSignalName->setCurText(m_openSignalName);
    m_pNodeName = new LineEdit(m_pCustomWidget);
    m_pNodeName->setFixedHeight(28);
    m_pNodeName->setCurText(m_openNodeName);
    grid->addWidget(m_pSignalName, 1, 0);
    grid->addWidget(readOnlyEdit(QString::fromStdString(m_pSignalInfo.signalIP), m_pCustomWidget), 1, 1);
    grid->addWidget(m_pNodeName, 3, 0);
    grid->addWidget(readOnlyEdit(connection, m_pCustomWidget), 3, 1);
    grid->addWidget(readOnlyEdit(QStringLiteral("HDMI"), m_pCustomWidget), 5, 0);
    grid->addWidget(readOnlyEdit(signalState, m_pCustomWidget), 5, 1);
    body->addLayout(grid);
    body->addSpacing(20);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    QLabel* audioLabel = greyLabel(tr("音频输入"), m_pCustomWidget);
    audioLabel->setFixedSize(116, 16);
    QLabel* volumeLabel = greyLabel(tr("音量大小"), m_pCustomWidget);
    volumeLabel->setFixedHeight(16);
    header->addWidget(audioLabel);
    header->addSpacing(32);
    header->addWidget(volumeLabel);
    header->addStretch();
    body->addLayout(header);
    body->addSpacing(12);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(0);
    m_pBtnHDMI = audioButton(QStringLiteral("HDMI"), m_pCustomWidget);
    m_pBtn35mm = audioButton(QStringLiteral("3.5mm"), m_pCustomWidget);
    m_pAudioGroup = new QButtonGroup(this);
    m_pAudioGroup->setExclusive(true);
    // The group ids are the values stored in audioType, 0 for HDMI and 1 for 3.5mm, so changing an
    // id changes what the record means.
    m_pAudioGroup->addButton(m_pBtnHDMI, m_idHDMI);
    m_pAudioGroup->addButton(m_pBtn35mm, m_id35mm);
    m_pVolumeSlider = new QSlider(Qt::Horizontal, m_pCustomWidget);
    m_pVolumeSlider->setRange(0, 100);
    // With a step of 0 the arrow keys leave the volume alone; dragging and page steps still move
    // it.
    m_pVolumeSlider->setSingleStep(0);
    m_pVolumeSlider->setFixedHeight(36);
    m_pVolumeValue = new QLabel(m_pCustomWidget);
    m_pVolumeValue->setFixedSize(34, 16);
    m_pVolumeValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    controls->addWidget(m_pBtnHDMI);
    controls->addSpacing(16);
    controls->addWidget(m_pBtn35mm);
    controls->addSpacing(24);
    controls->addWidget(m_pVolumeSlider);
    controls->addSpacing(10);
    controls->addWidget(m_pVolumeValue);
    body->addLayout(controls);

    // button() gives null for an id outside the group, so an unknown audioType leaves both buttons
    // unchecked and the record's value untouched.
    if (QAbstractButton* button = m_pAudioGroup->button(m_pSignalInfo.audioType))
        button->setChecked(true);
    m_pVolumeSlider->setValue(m_pSignalInfo.volume);
    m_pVolumeValue->setText(QStringLiteral("%1%").arg(m_pSignalInfo.volume));

    // Connected after filling, so that showing the record sends nothing.
    connect(m_pAudioGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_pSignalInfo.audioType = id; });
    // During a drag this updates just the copy and the label. A change made with the handle up,
    // such as a page step, is sent at once.
    connect(m_pVolumeSlider, &QSlider::valueChanged, this, [this](int value) {
        m_pSignalInfo.volume = value;
        m_pVolumeValue->setText(QStringLiteral("%1%").arg(value));
        if (!m_pVolumeSlider->isSliderDown())
            OnVolumeChanged();
    });
    // Sends the end value of a drag: going from 20 to 60 gives one job with 60, not one for each
    // step between.
    connect(m_pVolumeSlider, &QSlider::sliderReleased, this, &CSignalPropertyDlg::OnVolumeChanged);
}

// Besides greying the fields this sets m_bEditable, which makes onOK reject. It also sets the node
// name edit, so a call with true after banModifyNodeNameEnable would open that field again; call
// the ban last.
void CSignalPropertyDlg::setWidgetEnable(bool enable)
{
    m_bEditable = enable;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pNodeName, m_pSignalName, m_pVolumeSlider, m_pBtnHDMI, m_pBtn35mm})
        widget->setEnabled(enable);
}

// The text stays in the disabled field, so onOK still checks it and getSignalInfo still reads it.
void CSignalPropertyDlg::banModifyNodeNameEnable()
{
    m_pNodeName->setEnabled(false);
}

// An empty edit leaves the record's own name in place, which matters when this is called without
// an accepted onOK. Audio input and volume are already in the copy.
void CSignalPropertyDlg::getSignalInfo(sSignalInfo& out) const
{
    sSignalInfo copy = m_pSignalInfo;
    if (!m_pSignalName->text().isEmpty())
        copy.signalName = m_pSignalName->text().toStdString();
    if (!m_pNodeName->text().isEmpty())
        copy.nodeName = m_pNodeName->text().toStdString();
    out = copy;
}

void CSignalPropertyDlg::OnVolumeChanged()
{
    // Read from the slider again because sliderReleased carries no value.
    m_pSignalInfo.volume = m_pVolumeSlider->value();
    CSignalListWidgetJob job;
    job.setSignalVolume(m_pSignalInfo.signalID, m_pSignalInfo.volume);
    LOG_OUTPUT(2, "Volume_Changed signalID: %lld, volume: %d", (long long)m_pSignalInfo.signalID, m_pSignalInfo.volume);
}

void CSignalPropertyDlg::onOK()
{
    // Without the right to edit there is nothing to save (the names cannot
    // change): the caller sends the record only after acceptance.
    if (!m_bEditable) {
        reject();
        return;
    }
    const QString signalName = m_pSignalName->text();
    const QString nodeName = m_pNodeName->text();
    // The list may hold the signal's own name, so the opening name is let through. With a list of
    // A and B and a signal opened as A, A and C pass while B is refused. An empty list means no
    // duplicate check. On refusal the dialog stays open for another try.
    if (signalName.isEmpty()
        || (!m_signalNameList.isEmpty() && m_signalNameList.contains(signalName) && signalName != m_openSignalName)) {
        tip(tr("信号源名称为空或重复，请重新输入"));
        return;
    }
    // The same rule with the node list and the opening node name; it is reached after the signal
    // name has passed, so one message appears at a time.
    if (nodeName.isEmpty()
        || (!m_nodeNameList.isEmpty() && m_nodeNameList.contains(nodeName) && nodeName != m_openNodeName)) {
        tip(tr("节点名称为空或重复，请重新输入"));
        return;
    }
    accept();
}
