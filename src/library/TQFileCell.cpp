/*
 * Lays out the two kinds of row in the folder list and turns their button clicks into delegate
 * calls. The add row asks for a new folder; a folder row looks up where it stands at click time
 * and passes on the folder's index. Both place their children again on each resize.
 */
#include "library/TQFileCell.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQPlainText.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QListWidget>

TQAddFileCell::TQAddFileCell(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(60);
    m_addBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_titlebar_max_normal"), QString(), QString(),
                                               this, [this](TQButton *) { add(); });
    m_addBtn->setParent(this);
    ViewLayer::setCornerRadius(m_addBtn, 5);
    ViewLayer::setBorder(m_addBtn, 1, QColor(100, 100, 100));
    m_addBtn->setToolTip(QStringLiteral("添加文件夹"));
}

void TQAddFileCell::add()
{
    if (m_delegate)
        m_delegate->addFile();
}

TQFileCell::TQFileCell(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(60);
    m_filePath = TQTool::unBorderEditTextField(this);
    m_filePath->setFont(TQTool::FontSize(18));
    m_filePath->setTextColor(QColor(171, 171, 171));
    m_filePath->setGeometry(30, 20, 350, 20);
    m_deleteBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_titlebar_close_normal"),
                                                  QStringLiteral("icn_button_titlebar_close_hover"), QString(), this,
                                                  [this](TQButton *) { remove(); });
    m_deleteBtn->setParent(this);
    m_deleteBtn->setFixedSize(17, 17);
}

void TQFileCell::setFolder(const QString &folder)
{
    m_filePath->setStringValue(folder);
    m_filePath->setToolTip(TQPlainText::toolTip(folder));
}

void TQFileCell::remove()
{
    if (!m_delegate || !m_list || !m_item)
        return;
    // row() gives -1 for an item that is not in the list, and row 0 is the add row, so folders
    // start at row 1: a click in row 3 deletes index 2.
    const int row = m_list->row(m_item);
    if (row > 0)
        m_delegate->deleteFilePath(row - 1);
}

void TQAddFileCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_addBtn->setGeometry(0, (height() - 50) / 2, width(), 50);
}

void TQFileCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The path leaves 50 free on the right for the 17-wide button, which ends 20 from the edge: in
    // a row 400 wide the path ends at 350 and the button starts at 363.
    m_filePath->setGeometry(30, (height() - 20) / 2, qMax(0, width() - 30 - 50), 20);
    m_deleteBtn->move(width() - 20 - m_deleteBtn->width(), (height() - m_deleteBtn->height()) / 2);
}
