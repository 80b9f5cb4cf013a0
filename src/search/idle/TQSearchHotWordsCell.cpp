/*
 * Builds one item per hot word, flows them into lines and turns a press on an item into a delegate
 * call. m_items and m_words keep the same length and order, so an index found in one is used in
 * the other.
 */
#include "search/idle/TQSearchHotWordsCell.h"

#include "foundation/ViewLayer.h"

#include <QEvent>
#include <QPushButton>

TQSearchHotWordsCell::TQSearchHotWordsCell(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(59, 59, 59));
}

void TQSearchHotWordsCell::setupUIWithData(const QList<TQTagsModelPtr> &words)
{
    for (QPushButton *b : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        delete b;
    qDeleteAll(m_items);
    m_items.clear();
    m_words = words;
    for (const TQTagsModelPtr &w : std::as_const(m_words)) {
        auto *item = new TQSearchHotWordItem(this);
        item->setName(w ? w->keyword : QString());
        item->installEventFilter(this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        item->show();
        m_items.append(item);
    }
    layoutItems();
}

void TQSearchHotWordsCell::selectItem(int index)
{
    if (index >= 0 && index < m_words.size() && m_delegate && m_words.at(index))
        m_delegate->didSelectHotWord(m_words.at(index)->keyword);
}

bool TQSearchHotWordsCell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const qsizetype i = m_items.indexOf(static_cast<TQSearchHotWordItem *>(watched));
        if (i >= 0) {
            selectItem(int(i));
            // The press is consumed, so it does not travel on to the row's own click handling.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TQSearchHotWordsCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void TQSearchHotWordsCell::layoutItems()
{
    // Insets 10, spacing 15, each item as large as its word.
    int x = 10, y = 10, lineHeight = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const QSize s = TQSearchHotWordItem::sizeOfWord(m_words.at(i) ? m_words.at(i)->keyword : QString());
        // In a width of 200, two words 80 wide sit at x = 10 and 105; a third would end at 280,
        // past 190, and starts the next line. The x > 10 test keeps an overlong first word from
        // leaving an empty line.
        if (x > 10 && x + s.width() > width() - 10) {
            x = 10;
            y += lineHeight + 15;
            lineHeight = 0;
        }
        m_items.at(i)->setGeometry(x, y, s.width(), s.height());
        x += s.width() + 15;
        lineHeight = qMax(lineHeight, s.height());
    }
}
