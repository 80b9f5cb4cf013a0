/*
 * Shows one stored search word and handles its deletion. The button's click starts the deletion in
 * the history store through TQDBHelper::later, then tells the delegate, which can drop the row
 * from its own list without waiting for the store.
 */
#include "search/TQSearchHistoryItem.h"

#include "db/TQDBHelper.h"
#include "db/TQSearchHistoryDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

#include <QPushButton>

TQSearchHistoryItem::TQSearchHistoryItem(QWidget *parent) : TQCollectionItem(parent)
{
    m_history = TQTool::unBorderEditTextField(this);
    m_history->setTextColor(QColor(171, 171, 171));
    m_history->setFont(TQTool::FontSize(14));
    m_history->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_history->setTruncatesTail(true);
    m_delete = new QPushButton(QStringLiteral("✕"), this);
    m_delete->setObjectName(QStringLiteral("deleteHistory"));
    m_delete->setToolTip(QStringLiteral("删除"));
    // The popover must never take the keyboard from the search box.
    m_delete->setFocusPolicy(Qt::NoFocus);
    m_delete->setFlat(true);
    m_delete->setStyleSheet(
        QStringLiteral("QPushButton{color: rgb(100,100,100); border: none; background: transparent;}"
                       "QPushButton:hover{color: rgb(215,171,114);}"));
    connect(m_delete, &QPushButton::clicked, this, &TQSearchHistoryItem::deleteHistoryStr);
}

void TQSearchHistoryItem::setHistoryStr(const QString &word)
{
    // The word is kept as given, since deletion and a later search use it; just the shown text
    // turns null into empty.
    m_historyStr = word;
    m_history->setStringValue(word.isNull() ? QStringLiteral("") : word);
}

void TQSearchHistoryItem::deleteHistoryStr()
{
    // A copy, because the deferred task may run when this row has been replaced or destroyed.
    const QString word = m_historyStr;
    TQDBHelper::later([word] { TQSearchHistoryDB::DeleteASearchHistory(word); });
    if (m_delegate)
        m_delegate->deleteSearchHistoryStr(word);
}

void TQSearchHistoryItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    // In a row 338 wide the text runs from 19 to 298 and the button starts at 302, so a long word
    // is cut before the button. qMax keeps the width from going negative in a very narrow row.
    m_history->setGeometry(19, (height() - 20) / 2, qMax(0, width() - 19 - 40), 20);
    m_delete->setGeometry(width() - 36, (height() - 28) / 2, 28, 28);
}
