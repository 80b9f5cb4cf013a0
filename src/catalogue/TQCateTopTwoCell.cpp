/*
 * Fills one row with a title and a button per tag, from either of two records. setSubListModel
 * spreads the tags over the lines its record planned, and a click opens a result page;
 * setSongParentModel puts them on a single line, and a click posts a notification. Both drop the
 * old buttons first and make new ones through tagButton. A button carries only its index, so the
 * click handlers look the tag up in the record held at that moment.
 */
#include "catalogue/TQCateTopTwoCell.h"

#include "catalogue/TQCategoryController.h"
#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTool.h"
#include "platform/NSNotificationCenter.h"

TQCateTopTwoCell::TQCateTopTwoCell(QWidget *parent) : QWidget(parent)
{
    m_leftTitle = TQTool::unBorderEditTextField(this);
    m_leftTitle->setFont(TQTool::FontSize(14));
    m_leftTitle->setTextColor(QColor(100, 100, 100));
    m_leftTitle->setGeometry(8, 10, 60, 20);
}

TQCateTopTwoCell *TQCateTopTwoCell::cellWithTableView(QWidget *table)
{
    auto *cell = new TQCateTopTwoCell(table);
    cell->setGeometry(0, 0, table ? table->width() : 0, 300);
    return cell;
}

void TQCateTopTwoCell::clearButtons()
{
    for (TQButton *b : std::as_const(m_btns))
        delete b;
    // The list must not keep the deleted pointers, since btns() hands it out.
    m_btns.clear();
}

TQButton *TQCateTopTwoCell::tagButton(const QString &title, int tag, void (TQCateTopTwoCell::*action)(TQButton *))
{
    TQButton *b = TQButton::buttonWithTitle(
        title, this, [this, action](TQButton *s) { (this->*action)(s); }, false, Qt::AlignCenter, QColor(171, 171, 171),
        TQTool::FontSize(18), false);
    b->setParent(this);
    b->setProperty("tag", tag);
    b->show();
    m_btns.append(b);
    return b;
}

void TQCateTopTwoCell::setSubListModel(const TQCategorySubListModelPtr &model)
{
    // Stored before setTagArr runs, which takes the line numbers from this member and not from its
    // argument.
    m_subListModel = model;
    // Cleared before the null test, so a null record leaves a row without buttons.
    clearButtons();
    if (!model)
        return;
    m_leftTitle->setStringValue(model->groupName);
    setTagArr(model->categorySubs);
}

void TQCateTopTwoCell::setTagArr(const QList<TQCategorySubModelPtr> &tags)
{
    // The record decided the lines, so the row is exactly as high as its tags need.
    const QList<int> &lines = m_subListModel->tagLines;
    // QRect::right() is the last pixel inside, hence the + 1: a title at 8 and 60 wide gives 68.
    const int start = m_leftTitle->geometry().right() + 1;
    QList<int> right;
    for (int i = 0; i < tags.size(); ++i) {
        const auto &t = tags.at(i);
        TQButton *b = tagButton(t ? t->name : QString(), i, &TQCateTopTwoCell::tagAction);
        // A tag for which the record planned no line goes to the first one.
        const int line = i < lines.size() ? lines.at(i) : 0;
        while (right.size() <= line)
            right << start;
        // Rounded up so the text isn't cut, plus 10 of padding: a width of 35.2 gives 46. The
        // first such tag stands at 78 and moves the line's free x to 124, so the next one starts
        // at 134.
        const int w = int(std::ceil(t ? t->cateWidth : 0)) + 10;
        b->setGeometry(right.at(line) + 10, line * int(TQCategorySubListModel::kLineHeight), w, 40);
        right[line] = b->geometry().right() + 1;
    }
}

QString TQCateTopTwoCell::tagTitle(const TQCategorySubModelPtr &tag) const
{
    return QStringLiteral("%1 - %2 - %3").arg(m_topName, m_leftTitle->stringValue(), tag ? tag->name : QString());
}

void TQCateTopTwoCell::tagAction(TQButton *sender)
{
    const int i = sender->property("tag").toInt();
    if (!m_subListModel || i < 0 || i >= m_subListModel->categorySubs.size())
        return;
    const auto tag = m_subListModel->categorySubs.at(i);
    auto page = std::make_shared<TQCategoryController>();
    // The search goes out before the page is shown; the page copes with a reply that comes before
    // its views exist.
    page->request_filterModels(m_categoryId, tag ? tag->categoryId : 0, 0, QString(""), QString(""), QString(""),
                               QStringLiteral("DS"), tagTitle(tag));
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}

void TQCateTopTwoCell::setSongParentModel(const TQSongParentCateModelPtr &model)
{
    m_songParentModel = model;
    clearButtons();
    if (!model)
        return;
    m_leftTitle->setStringValue(model->name);
    // An absent list counts as an empty one, so only the title shows.
    setSongMenuArr(model->cateSubModels.value_or(QList<TQSongCateModelPtr>{}));
}

void TQCateTopTwoCell::setSongMenuArr(const QList<TQSongCateModelPtr> &tags)
{
    int x = m_leftTitle->geometry().right() + 1;
    for (int i = 0; i < tags.size(); ++i) {
        TQButton *b = tagButton(tags.at(i) ? tags.at(i)->name : QString(), i, &TQCateTopTwoCell::songMenuAction);
        // Fixed width on one line: with the title ending at 68, the tags start at 78, 148, 218. A
        // row lower than 40 still gets buttons 40 high.
        b->setGeometry(x + 10, 0, 60, qMax(height(), 40));
        x = b->geometry().right() + 1;
    }
}

void TQCateTopTwoCell::songMenuAction(TQButton *sender)
{
    const int i = sender->property("tag").toInt();
    const auto subs = m_songParentModel ? m_songParentModel->cateSubModels.value_or(QList<TQSongCateModelPtr>{})
                                        : QList<TQSongCateModelPtr>{};
    // A null entry does get a button, with an empty title, but its click ends here.
    if (i < 0 || i >= subs.size() || !subs.at(i))
        return;
    const auto &sub = subs.at(i);
    NSNotificationCenter::defaultCenter()->postNotificationName(
        QStringLiteral("CategoryFilter"), nullptr,
        QVariantMap{{QStringLiteral("categoryId"), m_songParentModel->categoryId},
                    {QStringLiteral("subId"), sub->categoryId},
                    {QStringLiteral("tagName"), QStringLiteral("%1 - %2").arg(m_leftTitle->stringValue(), sub->name)}});
}
