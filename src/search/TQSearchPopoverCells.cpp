/*
 * Builds the rows of a search popover as widgets that create their child views once and place them
 * by hand in resizeEvent. A row is filled through its setter and can be filled again later. Header
 * buttons, hot words and delete buttons report outward through raw delegate pointers, which may be
 * null and are not owned, so a delegate must outlive its row or be unset first. The rows change no
 * search data themselves: whoever receives the call has to update it and refill them.
 */
#include "search/TQSearchPopoverCells.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "platform/NSImage.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

TQSearchHeaderView::TQSearchHeaderView(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_titleLb = TQTool::unBorderEditTextField(this);
    m_titleLb->setTextColor(Qt::white);
    m_titleLb->setFont(QFont(QString(), 17));
    m_titleLb->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_actionBtn = new QPushButton(this);
    m_actionBtn->setFlat(true);
    m_actionBtn->setFocusPolicy(Qt::NoFocus);
    m_actionBtn->setStyleSheet(QStringLiteral("QPushButton{color: white; border: none; background: transparent;}"));
    // The action arrives as text with the header's data, so it is compared at click time. A name
    // other than clearSearchHis leaves the click without effect.
    connect(m_actionBtn, &QPushButton::clicked, this, [this] {
        if (m_selector == QLatin1String("clearSearchHis"))
            clearSearchHis();
    });
}

void TQSearchHeaderView::setUpUIWithData(const QVariantMap &header)
{
    m_titleLb->setStringValue(header.value(QStringLiteral("title")).toString());
    const QString button = header.value(QStringLiteral("btnTitle")).toString();
    m_selector = header.value(QStringLiteral("btnSel")).toString();
    m_actionBtn->setText(button);
    // Set in both directions, so a header refilled from a section without a button to one with a
    // button shows it again.
    m_actionBtn->setVisible(!button.isEmpty());
}

void TQSearchHeaderView::clearSearchHis()
{
    if (m_delegate)
        m_delegate->clearAllSearchHis();
}

void TQSearchHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_titleLb->setGeometry(0, 0, 200, height());
    // A square at the right end: in a header 300 wide and 30 high it starts at x = 270.
    m_actionBtn->setGeometry(width() - height(), 0, height(), height());
}

TQSearchHotWordItem::TQSearchHotWordItem(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(59, 59, 59));
    m_nameLb = TQTool::unBorderEditTextField(this);
    m_nameLb->setTextColor(Qt::white);
    m_nameLb->setAlignment(Qt::AlignCenter);
}

void TQSearchHotWordItem::setName(const QString &name)
{
    m_nameLb->setStringValue(name.isNull() ? QStringLiteral("") : name);
}

// Measures in a temporary field, so the layout can size a word without touching the item that
// shows it.
QSize TQSearchHotWordItem::sizeOfWord(const QString &word)
{
    TQBaseTextField field;
    field.setStringValue(word.isNull() ? QStringLiteral("") : word);
    return field.sizeHint();
}

void TQSearchHotWordItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_nameLb->setGeometry(rect());
}

TQSearchHotWordsCell::TQSearchHotWordsCell(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(59, 59, 59));
}

void TQSearchHotWordsCell::setupUIWithData(const QList<TQTagsModelPtr> &words)
{
    for (QPushButton *b : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        delete b;
    // The old items die here at once, so pointers taken from items() before a refill must not be
    // used after it.
    qDeleteAll(m_items);
    m_items.clear();
    m_words = words;
    for (const TQTagsModelPtr &w : std::as_const(m_words)) {
        auto *item = new TQSearchHotWordItem(this);
        // A null entry still gets an item, with no text, so that m_items and m_words keep the same
        // indexes; layoutItems and selectItem rely on that.
        item->setName(w ? w->keyword : QString());
        item->installEventFilter(this);
        // Qt keeps a child added to an already visible parent hidden until it is shown.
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
        // The cast only serves the pointer comparison. A watched object that is not one of the
        // items gives -1 and falls through to the base class.
        const qsizetype i = m_items.indexOf(static_cast<TQSearchHotWordItem *>(watched));
        if (i >= 0) {
            selectItem(int(i));
            // The press is used up here and does not reach the item.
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
        // The x > 10 test keeps a word wider than the whole row on the line it starts, instead of
        // leaving an empty line above it.
        if (x > 10 && x + s.width() > width() - 10) {
            x = 10;
            // With a width of 200 and words 80, 70 and 60 wide, all 20 high, the first two start
            // at x = 10 and 105. The third would end at 190 + 60 = 250, past 190, so it moves to x
            // = 10, y = 10 + 20 + 15 = 45.
            y += lineHeight + 15;
            lineHeight = 0;
        }
        m_items.at(i)->setGeometry(x, y, s.width(), s.height());
        x += s.width() + 15;
        lineHeight = qMax(lineHeight, s.height());
    }
}

TQSearchHisCell::TQSearchHisCell(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_icon = new QLabel(this);
    m_icon->setScaledContents(true);
    m_icon->setPixmap(NSImage::imageNamed(QStringLiteral("icn_general_play3@3x")));
    m_searchHisLb = TQTool::unBorderEditTextField(this);
    m_searchHisLb->setTextColor(Qt::white);
    m_searchHisLb->setBackgroundColor(QColor(40, 40, 40));
    m_delete = new QPushButton(this);
    m_delete->setFlat(true);
    m_delete->setFocusPolicy(Qt::NoFocus);
    m_delete->setIcon(QIcon(NSImage::imageNamed(QStringLiteral("testIcon"))));
    connect(m_delete, &QPushButton::clicked, this, &TQSearchHisCell::clearAHis);
}

void TQSearchHisCell::setUpUIWithData(const QString &word)
{
    m_word = word;
    m_searchHisLb->setStringValue(word.isNull() ? QStringLiteral("") : word);
}

void TQSearchHisCell::clearAHis()
{
    // The stored word is passed on, not the label's text. The row stays as it is until its owner
    // removes or refills it.
    if (m_delegate)
        m_delegate->deleteAHistory(m_word);
}

void TQSearchHisCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    m_icon->setGeometry(0, 0, h, h);
    m_delete->setGeometry(width() - h, 0, h, h);
    // The word gets what the two squares leave: 300 by 40 gives it 220 from x = 40. The lower
    // bound of 0 keeps the width from going negative in a row narrower than both squares.
    m_searchHisLb->setGeometry(h, 0, qMax(0, width() - 2 * h), h);
}

TQSearchSuggestCell::TQSearchSuggestCell(QWidget *parent) : QWidget(parent)
{
    m_nameLb = TQTool::unBorderEditTextField(this);
}

void TQSearchSuggestCell::setName(const QString &name)
{
    m_nameLb->setStringValue(name.isNull() ? QStringLiteral("") : name);
}

void TQSearchSuggestCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_nameLb->setGeometry(rect());
}
