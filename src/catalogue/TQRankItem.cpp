/*
 * Builds the card's widgets once and refills them whenever a chart is set. setRankModel takes the
 * name and tracks, reloadTable makes the number of rows match the number of tracks, and layoutCard
 * places everything; a resize runs layoutCard again. Row clicks and the more button end in the
 * delegate's selectRankItem with the stored index, so both delegate and index must be set before a
 * click can open the right chart. The period's label arrives separately through setType.
 */
#include "catalogue/TQRankItem.h"

#include "catalogue/TQRankDetailSingleItem.h"
#include "catalogue/TQRankSubCell.h"
#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"

#include <QGraphicsDropShadowEffect>

TQRankItem::TQRankItem(QWidget *parent) : TQCollectionItem(parent)
{
    resize(280, 375);
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(5);
    shadow->setOffset(1, 1);
    shadow->setColor(Qt::black);
    setGraphicsEffect(shadow);
    m_title = TQTool::unBorderEditTextField(this);
    m_title->setStringValue(QStringLiteral("古典"));
    m_title->setFont(TQTool::FontSize(24));
    m_title->setTextColor(Qt::white);
    m_title->setAlignment(Qt::AlignCenter);
    m_subTitle = TQTool::unBorderEditTextField(this);
    m_subTitle->setStringValue(QStringLiteral("单曲播榜"));
    m_subTitle->setFont(TQTool::FontSize(18));
    m_subTitle->setTextColor(QColor(171, 171, 171));
    m_table = new QWidget(this);
    m_table->setObjectName(QStringLiteral("rankTableView"));
    ViewLayer::setBackgroundColor(m_table, QColor(40, 40, 40));
    m_moreBtn = TQButton::buttonWithTitle(
        QStringLiteral("更多  >"), this, [this](TQButton *) { rankMore(); }, false, Qt::AlignCenter, Qt::white,
        TQTool::FontSize(12), true);
    m_moreBtn->setParent(this);
    // Comes last because layoutCard uses the title, label, table and button created above.
    layoutCard();
}

void TQRankItem::layoutCard()
{
    // The name takes the width it needs; the period's label follows it.
    const int titleWidth = qMax(60,
                                int(TQTool::sizeOfStr(m_title->stringValue(), m_title->font(), QSizeF(1e6, 50)).width())
                                    + 4);
    // The title is cut so that the label keeps its room. On a card 280 wide it gets at most 120,
    // so the label starts no further right than 39 + 120 + 10 = 169. The + 1 on the next line is
    // there because right() is one less than x plus width.
    m_title->setGeometry(39, 30, qMin(titleWidth, qMax(60, width() - 160)), 50);
    m_subTitle->setGeometry(m_title->geometry().right() + 1 + 10, 35 + 10, 110, 20);
    const int tableTop = m_title->geometry().bottom() + 1;
    // At the starting size of 280 by 375 the table begins at 80 and is 255 high. Three rows of 64
    // fit whole and a fourth loses its last pixel, since a child widget is clipped to its parent.
    m_table->setGeometry(0, tableTop, width(), qMax(0, height() - 40 - tableTop));
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setGeometry(0, i * 64, width(), 64);
    m_moreBtn->setGeometry(0, height() - 20 - 15, width(), 15);
}

void TQRankItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    layoutCard();
}

// A null model leaves the card showing its former chart. The layout has to follow reloadTable,
// because new rows have no place yet and the new name may need another width.
void TQRankItem::setRankModel(const TQRankModelPtr &model)
{
    if (!model)
        return;
    m_title->setStringValue(model->categoryName);
    m_musicArray = model->musics;
    reloadTable();
    layoutCard();
}

void TQRankItem::setType(const QString &type)
{
    m_subTitle->setStringValue(TQRankModel::periodTitle(type));
}

void TQRankItem::reloadTable()
{
    // Existing rows are reused: going from 5 tracks to 3 deletes the last two, going from 3 to 5
    // adds two.
    while (m_rows.size() > m_musicArray.size())
        delete m_rows.takeLast();
    while (m_rows.size() < m_musicArray.size()) {
        auto *row = new TQRankSubCell(m_table);
        // The delegate and index are read at click time, so a reused row follows a later
        // setIndexPath.
        row->clicked = [this] {
            // Every click opens the chart, also on the row clicked last time.
            if (m_delegate)
                m_delegate->selectRankItem(m_indexPath);
        };
        // A child added to a parent that is already visible stays hidden until it is shown.
        row->show();
        m_rows.append(row);
    }
    // Reused rows still hold the former chart's tracks, so every row is filled, not just the new
    // ones.
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setMusicModel(m_musicArray.at(i));
}

void TQRankItem::clickRow(int row)
{
    if (row >= 0 && row < m_rows.size() && m_rows.at(row)->clicked)
        m_rows.at(row)->clicked();
}

void TQRankItem::rankMore()
{
    if (m_delegate)
        m_delegate->selectRankItem(m_indexPath);
}

void TQRankItem::playClick()
{
    TQHomePlay::playList(TQRankDetailSingleItem::queueRecords(m_musicArray), 0);
}

void TQRankItem::setHover(bool inside)
{
    // The table paints its own background over the card's, so both must change together.
    const QColor c = inside ? QColor(59, 59, 59) : QColor(40, 40, 40);
    ViewLayer::setBackgroundColor(this, c);
    ViewLayer::setBackgroundColor(m_table, c);
}

void TQRankItem::enterEvent(QEnterEvent *event)
{
    TQCollectionItem::enterEvent(event);
    setHover(true);
}

void TQRankItem::leaveEvent(QEvent *event)
{
    TQCollectionItem::leaveEvent(event);
    setHover(false);
}
