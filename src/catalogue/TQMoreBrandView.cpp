/*
 * Loads the label list as soon as it is built, shows it as tiles and passes a clicked label to the
 * delegate. setUI() has to run before setData(), since the reply handler reloads the scroll area
 * without testing it. The choice lives in two places that chooseBrand() keeps in step:
 * m_currentIndexPath and the isSelected flag of the models.
 */
#include "catalogue/TQMoreBrandView.h"

#include "catalogue/CatalogueLog.h"
#include "catalogue/TQFilterTagItem.h"
#include "catalogue/TQGridScrollView.h"
#include "controls/TQButton.h"
#include "home/TQCollectionGrid.h"
#include "net/TQHttpTool.h"

#include <QDebug>

TQMoreBrandView::TQMoreBrandView(QWidget *parent) : TQBaseView(parent)
{
    setUI();
    setData();
}

void TQMoreBrandView::setUI()
{
    m_strip = new QWidget(this);
    const QString arrow = QStringLiteral("icn_button_content_back_normal");
    TQButton *backBtn = TQButton::buttonWithNormalImage(arrow, arrow, arrow, this, [this](TQButton *) { back(); });
    backBtn->setObjectName(QStringLiteral("backBtn"));
    backBtn->setParent(m_strip);
    backBtn->setGeometry(32, 32, 18, 18);
    m_scroll = new TQGridScrollView(this);
    m_grid = new TQCollectionGrid;
    m_grid->setObjectName(QStringLiteral("moreBrandView"));
    m_grid->setItemSize(QSize(130, 40));
    m_grid->setMinimumLineSpacing(10);
    m_grid->setMinimumInteritemSpacing(10);
    m_grid->setBackgroundColor(QColor(40, 40, 40));
    m_grid->setItems<TQFilterTagItem>(
        QString::fromLatin1(TQFilterTagItem::kIdentity), [this] { return int(m_moreBrands.size()); },
        [this](TQFilterTagItem *tile, int i) { tile->setFilterSubModel(m_moreBrands.at(i)); },
        [this](int i) { chooseBrand(i); });
    m_scroll->addPart(m_grid, 0, QMargins(32, 0, 32, 0));
}

void TQMoreBrandView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_strip->setGeometry(0, 0, width(), 80);
    // The area runs 15 past the panel's right edge, so with the grid's right margin of 32 the
    // tiles end 17 inside it.
    m_scroll->setGeometry(0, 80, width() + 15, qMax(0, height() - 80));
}

void TQMoreBrandView::setData()
{
    TQHttpTool::request_getMoreBrand(
        [this](const QJsonObject &reply) {
            m_moreBrands = TQFilterSubModel::FilterSubModelsWithDict(
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("brand")));
            // The old index belonged to the list just replaced, so the choice starts again at
            // none.
            m_currentIndexPath = -1;
            m_scroll->reloadData();
            emit brandsShown();
        },
        [](const HTTPError &) { qCDebug(cwCatalogue) << "request_getMoreBrand fail"; }, this);
}

void TQMoreBrandView::chooseBrand(int index)
{
    if (index < 0 || index >= m_moreBrands.size())
        return;
    // The old choice is cleared before the new one is set, so a second click on the same label
    // leaves it marked and reports it again.
    if (m_currentIndexPath >= 0 && m_currentIndexPath < m_moreBrands.size()) {
        m_moreBrands.at(m_currentIndexPath)->isSelected = false;
        if (auto *tile = qobject_cast<TQFilterTagItem *>(m_grid->itemAt(m_currentIndexPath)))
            tile->setIsSelected(false);
    }
    // When no tile stands at the index, the flag goes straight onto the model.
    if (auto *tile = qobject_cast<TQFilterTagItem *>(m_grid->itemAt(index)))
        tile->setIsSelected(true);
    else
        m_moreBrands.at(index)->isSelected = true;
    m_currentIndexPath = index;
    if (m_delegate)
        m_delegate->moreBrand(m_moreBrands.at(index));
}

void TQMoreBrandView::back()
{
    // The panel vanishes at once but is destroyed later from the event loop, because this runs
    // inside the click of a button it owns.
    hide();
    deleteLater();
}
