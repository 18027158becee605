/*
 * Runs the form for one camera record. setIPCInfoList copies the known cameras and fills the
 * fields from the one being edited, OnEditChanged decides whether the sure button is usable, onOK
 * tests the input, and getIPCInfo writes the result into the caller's record. The URL fields hold
 * redacted text, so reading them goes through urlOf, which puts the URL in m_stored back when the
 * text was not touched. Call setIPCInfoList before setDefaultName, because the search for a free
 * name runs over the list copied there.
 */
#include "dialog/systemsetting/ipcmanege/caddipcsigsrcdlg.h"

#include "core/urlredaction.h"
#include "dialog/customUI/cmessagedialog.h"
#include "idgen/idgenerator.h"
#include "ui/lineedit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <regex>

namespace {
// Four groups of 0 to 255 joined by dots; leading zeros such as 010 pass. The pattern has no
// anchors, so the text around it decides where an address ends: in matchesEither a last group of
// 256 fails, since after 25 a colon or slash must follow, not a 6.
const char* const kIpPattern = "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\."
                               "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)";

// The prefix brings the ^ that ties the match to the start of the URL. After the address comes an
// optional port of one to five digits, then a slash and at least one character that is not white
// space, so an address with a bare slash at the end is refused.
bool matchesEither(const char* url, const std::string& prefix)
{
    // regex_search needs a terminated string; a null pointer must not reach it.
    if (!url)
        return false;
    const std::string ip(kIpPattern);
    const std::regex withPort(prefix + ip + ":\\d{1,5}/[^\\s]+", std::regex::ECMAScript);
    const std::regex withoutPort(prefix + ip + "/[^\\s]+", std::regex::ECMAScript);
    return std::regex_search(url, withPort) || std::regex_search(url, withoutPort);
}

QString requiredLabel(const QString& text)
{
    // Both values go into one arg call, so a percent sign in the text is not taken for a place
    // marker.
    return QStringLiteral("<font color='red'>%1</font>%2").arg(QStringLiteral("*"), text);
}

// The text cut to at most maxBytes in the local 8-bit code page, whole characters only.
QString cutToLocalBytes(QString text, int maxBytes)
{
    // The size is measured again after each cut because a character may take one or several bytes.
    // Where each takes two, nine characters are 18 bytes, and one cut brings them to 16.
    while (text.toLocal8Bit().size() > maxBytes)
        text.chop(1);
    return text;
}
} // namespace

CAddIpcSigSrcDlg::CAddIpcSigSrcDlg(QString title, QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setAcceptQuit(false);
    m_pTitle->setText(title);
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));

    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto addLabel = [this, layout](const QString& text) {
        auto* label = new QLabel(text, m_pCustomWidget);
        label->setFixedHeight(LABEL_H);
        layout->addWidget(label);
    };
    addLabel(tr("协议"));
    layout->addSpacing(8);
    auto* protocolRow = new QHBoxLayout;
    protocolRow->setContentsMargins(0, 0, 0, 0);
    protocolRow->setSpacing(32);
    _rtspBtn = new QRadioButton(QStringLiteral("RTSP"), m_pCustomWidget);
    _onvifBtn = new QRadioButton(QStringLiteral("ONVIF"), m_pCustomWidget);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QRadioButton* button : {_rtspBtn, _onvifBtn}) {
        button->setFixedHeight(16);
        group->addButton(button);
        protocolRow->addWidget(button);
    }
    _rtspBtn->setChecked(true);
    protocolRow->addStretch();
    layout->addLayout(protocolRow);

    // Adds a label and an edit below what is already in the layout, so the order of the calls
    // below is the order on screen.
    auto addField = [this, layout, &addLabel](const QString& label, const QString& placeholder) {
        layout->addSpacing(16);
        addLabel(label);
        layout->addSpacing(8);
        auto* edit = new LineEdit(m_pCustomWidget);
        edit->setFixedHeight(EDIT_H);
        edit->setPlaceholderText(placeholder);
        layout->addWidget(edit);
        return edit;
    };
    _nameEdit = addField(requiredLabel(tr("名称")), tr("请输入名称"));
    _mainURLEdit = addField(requiredLabel(tr("URL主流")), tr("请输入主流URL"));
    _mainURLEdit->IsLimitCharLen(false);
    _subURLEdit = addField(requiredLabel(tr("URL辅流")), tr("请输入辅流URL"));
    _subURLEdit->IsLimitCharLen(false);
    _manufactorEdit = addField(tr("厂家"), tr("请输入厂家"));
    _manufactorEdit->SetMaxLength(32);
    _modelLEdit = addField(tr("型号"), tr("请输入型号"));
    _modelLEdit->SetMaxLength(32);

    // Only the three required fields are watched; maker and model may stay empty.
    for (LineEdit* edit : {_nameEdit, _mainURLEdit, _subURLEdit})
        connect(edit, &QLineEdit::textChanged, this, &CAddIpcSigSrcDlg::OnEditChanged);
    m_pSureButton->setEnabled(false);
}

// A null list counts as empty. For an edit, the first camera with this ID fills the fields and
// becomes m_stored, and its own name becomes m_defaultName, so that onOK does not report the
// unchanged name as a duplicate of itself.
void CAddIpcSigSrcDlg::setIPCInfoList(std::vector<sIPCInfo>* list, bool isAdd, int64_t signalID)
{
    m_vIpcInfo = list ? *list : std::vector<sIPCInfo>();
    _curSignalID = signalID;
    for (const sIPCInfo& camera : m_vIpcInfo) {
        // An ID of 0 stands for no camera, so it matches nothing, not even a record whose ID is 0.
        if (camera.signalID != signalID || signalID == 0)
            continue;
        m_stored = camera;
        m_defaultName = QString::fromStdString(camera.name);
        _nameEdit->setCurText(m_defaultName);
        // A password inside a URL is never shown.
        _mainURLEdit->setCurText(redactUrl(QString::fromStdString(camera.mainStreamUrl)));
        _subURLEdit->setCurText(redactUrl(QString::fromStdString(camera.subStreamUrl)));
        _manufactorEdit->setCurText(QString::fromStdString(camera.manufactor));
        _modelLEdit->setCurText(QString::fromStdString(camera.model));
        for (LineEdit* edit : {_mainURLEdit, _subURLEdit})
            edit->setCursorPosition(0); // the start of a long URL says most
        break;
    }
    // Reads m_stored, so it has to follow the loop above. Any stored protocol other than onvif, in
    // whatever letter case, is shown as RTSP.
    if (isAdd) {
        _rtspBtn->setChecked(true);
        _onvifBtn->hide();
    } else if (QString::fromStdString(m_stored.protocolType).compare(QStringLiteral("onvif"), Qt::CaseInsensitive) == 0) {
        _onvifBtn->setChecked(true);
    } else {
        _rtspBtn->setChecked(true);
    }
    // The protocol is fixed from here on, but onOK and getIPCInfo still read it from the checked
    // button.
    _rtspBtn->setEnabled(false);
    _onvifBtn->setEnabled(false);
    // For an ONVIF camera only the name can still be changed.
    if (_onvifBtn->isChecked()) {
        for (LineEdit* edit : {_mainURLEdit, _subURLEdit, _manufactorEdit, _modelLEdit})
            edit->setReadOnly(true);
    }
    // Called directly so that the button state is right even if no field was filled above.
    OnEditChanged(QString());
}

// Appends the first free number, padded to three digits: with Cam001 and Cam002 in the list, the
// base Cam gives Cam003. After 999 the number simply grows to four digits. Only the number is
// selected, so typing replaces it and keeps the base.
void CAddIpcSigSrcDlg::setDefaultName(QString base)
{
    base = cutToLocalBytes(base, 16);
    int n = 1;
    auto candidate = [&base](int number) { return base + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); };
    while (checkIsNameDuplicate(candidate(n).toStdString()))
        ++n;
    m_defaultName = candidate(n);
    _nameEdit->setCurText(m_defaultName);
    _nameEdit->setFocus();
    _nameEdit->setSelection(base.size(), m_defaultName.size() - base.size());
}

void CAddIpcSigSrcDlg::SetViewRight()
{
    // Qt disables child widgets along with their parent, so this one call locks each field and
    // radio button of the form.
    m_pCustomWidget->setEnabled(false);
}

// The argument is ignored, because the answer depends on all three fields and not just on the one
// that changed. Blanks count as text.
void CAddIpcSigSrcDlg::OnEditChanged(QString)
{
    const bool filled = !_nameEdit->text().isEmpty() && !_mainURLEdit->text().isEmpty()
                        && !_subURLEdit->text().isEmpty();
    m_pSureButton->setEnabled(filled);
}

// Compares exactly, so names that differ only in letter case are not duplicates.
bool CAddIpcSigSrcDlg::checkIsNameDuplicate(const std::string& name) const
{
    for (const sIPCInfo& camera : m_vIpcInfo) {
        if (camera.name == name)
            return true;
    }
    return false;
}

// Comparing with the redacted form of the stored URL shows whether the field was edited. Without
// this, saving an untouched camera would overwrite its real URL with the masked one. When nothing
// is stored, as for a new camera, the typed text is used.
std::string CAddIpcSigSrcDlg::urlOf(const LineEdit* edit, const std::string& stored) const
{
    const QString text = edit->text();
    if (!stored.empty() && text == redactUrl(QString::fromStdString(stored)))
        return stored;
    return text.toStdString();
}

void CAddIpcSigSrcDlg::showTip(const QString& text)
{
    // Set before the message opens, so lastTip() already returns the text while it is up.
    m_lastTip = text;
    CMessageDialog::showModal(text, e_tip, this);
}

// Tests the name, then the main URL, then the sub URL. The first failure shows its tip and returns
// without accept(), which leaves the dialog open with the input intact.
void CAddIpcSigSrcDlg::onOK()
{
    const QString name = _nameEdit->text();
    // The default name is exempt: it is either the edited camera's own name, which is in the list,
    // or one that setDefaultName found free.
    if (name != m_defaultName && checkIsNameDuplicate(name.toStdString())) {
        showTip(tr("名称已重复，请重新输入"));
        return;
    }
    // ONVIF cameras skip the format test; their URL fields are read-only here.
    if (_rtspBtn->isChecked()) {
        if (!IsValidRtspUrl(urlOf(_mainURLEdit, m_stored.mainStreamUrl).c_str())) {
            showTip(tr("主流格式错误，请重新输入"));
            return;
        }
        if (!IsValidRtspUrl(urlOf(_subURLEdit, m_stored.subStreamUrl).c_str())) {
            showTip(tr("辅流格式错误，请重新输入"));
            return;
        }
    }
    m_lastTip.clear();
    accept();
}

// A new ID is kept in _curSignalID, so a second call returns the same one instead of drawing
// another.
void CAddIpcSigSrcDlg::getIPCInfo(sIPCInfo& record)
{
    if (_curSignalID < 1)
        _curSignalID = NextId();
    record.signalID = _curSignalID;
    record.protocolType = _onvifBtn->isChecked() ? "onvif" : "rtsp";
    record.name = _nameEdit->text().toStdString();
    // The URL test accepts a line feed after the path, since its search may stop before the end of
    // the text, so line feeds are taken out here.
    auto withoutLineFeeds = [](std::string url) {
        url.erase(std::remove(url.begin(), url.end(), '\n'), url.end());
        return url;
    };
    record.mainStreamUrl = withoutLineFeeds(urlOf(_mainURLEdit, m_stored.mainStreamUrl));
    record.subStreamUrl = withoutLineFeeds(urlOf(_subURLEdit, m_stored.subStreamUrl));
    // Taken from the cleaned main URL, so it must come after that assignment; it is empty when no
    // address is found.
    record.ip = FindIPAddress(QString::fromStdString(record.mainStreamUrl)).toStdString();
    record.manufactor = _manufactorEdit->text().toStdString();
    record.model = _modelLEdit->text().toStdString();
    // The form has no fields for these, so they are carried over from the stored camera. For RTSP
    // the caller's values stay as they are.
    if (_onvifBtn->isChecked()) {
        record.userName = m_stored.userName;
        record.password = m_stored.password;
    }
}

bool CAddIpcSigSrcDlg::IsValidRtspUrl(const char* url)
{
    return IsValidRtspUrlWithUser(url) || IsValidRtspUrlWithoutUser(url);
}

// User and password take 1 to 50 characters each, and the numeric address must follow the @
// directly.
bool CAddIpcSigSrcDlg::IsValidRtspUrlWithUser(const char* url)
{
    return matchesEither(url, "^rtsp://.{1,50}:.{1,50}@");
}

// The address must follow the scheme directly, so a URL with a user part does not match here.
bool CAddIpcSigSrcDlg::IsValidRtspUrlWithoutUser(const char* url)
{
    return matchesEither(url, "^rtsp://");
}

QString CAddIpcSigSrcDlg::FindIPAddress(QString url)
{
    QString searched = url;
    // With a user part the search starts after the @, so a dotted number before it is not taken
    // for the host.
    if (IsValidRtspUrlWithUser(url.toStdString().c_str()))
        searched = url.section(QLatin1Char('@'), 1, 1);
    // The match keeps iterators into this string, so it has to be a named variable that outlives
    // the match.
    const std::string text = searched.toStdString();
    std::smatch match;
    if (std::regex_search(text, match, std::regex(kIpPattern, std::regex::ECMAScript)))
        return QString::fromStdString(match.str(0));
    return QString();
}
