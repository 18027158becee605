#pragma once
// One thumbnail tile of the background-picture dialog: the picture shrunk to
// fit, its name under it, and a delete button in the corner while the
// pointer is over the tile.

#include <QFrame>
#include <QPixmap>

#include <string>

class CToolButton;
class QLabel;

class CBkImgItem : public QFrame
{
    Q_OBJECT
public:
    // A null pixmap leaves the thumbnail empty.
    CBkImgItem(QPixmap* pPixmap, QString strName, const std::string& md5, QWidget* parent = nullptr);
    ~CBkImgItem() override;

    void onPressDown(bool pressed);
    std::string getMD5() const { return m_MD5; }
    std::string getName() const { return m_strName.toStdString(); }
    bool isChecked() const { return m_bPressd; }
    CToolButton* deleteButton() const { return m_pDelete; }

signals:
    void pressDown(CBkImgItem* pItem);
    void deleteItem(CBkImgItem* pItem);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setBorder(const char* colour);

    QString m_strName;
    CToolButton* m_pDelete = nullptr;
    bool m_bPressd = false;
    std::string m_MD5;
};
