/*
 * Builds the head of one disc from two stacked bands: column titles on top, then the disc tab with
 * its composer and work lines. setSection() and setDiscModel() only change texts, and they are
 * independent, so they may come in either order. All positions come from layoutViews(), which the
 * constructor, setSection() and resizeEvent() share. The bands follow the widget's width, while
 * the labels sit at fixed offsets.
 */
#include "album/TQDiscHeaderView.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

namespace {
// Gives the labels one look: left-aligned, centred vertically, with long text cut at the tail. The
// label is created under `parent`, so its coordinates in layoutViews() are relative to that band
// and not to the whole header.
TQBaseTextField *discLabel(QWidget *parent, int size, const QColor &color)
{
    TQBaseTextField *label = TQTool::unBorderEditTextField(parent);
    label->setFont(TQTool::FontSize(size));
    label->setTextColor(color);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTruncatesTail(true);
    return label;
}

QString orUnknown(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("未知") : text;
}
} // namespace

// Each child is created under the band it is drawn in. The composer and work labels stay without
// text until setDiscModel() is called.
TQDiscHeaderView::TQDiscHeaderView(QWidget *parent) : QWidget(parent)
{
    m_introView = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_introView, QColor(48, 48, 48, 204));
    m_singleIntroName = discLabel(m_introView, 14, QColor(59, 59, 59));
    m_singleIntroName->setStringValue(QStringLiteral("单曲名"));
    m_artistIntroName = discLabel(m_introView, 14, QColor(59, 59, 59));
    m_artistIntroName->setStringValue(QStringLiteral("艺术家"));
    m_sepView = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_sepView, QColor(59, 59, 59));
    m_topView = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_topView, QColor(48, 48, 48, 102));
    m_discback = TQTool::splitLine(m_topView);
    ViewLayer::setBackgroundColor(m_discback, QColor(48, 48, 48));
    m_disc = discLabel(m_topView, 18, QColor(171, 171, 171));
    m_disc->setStringValue(QStringLiteral("DISC 1"));
    m_artist = discLabel(m_topView, 14, QColor(171, 171, 171));
    m_albums = discLabel(m_topView, 14, QColor(171, 171, 171));
    resize(953, kHeight);
    // A resize before the widget is shown delivers its event only later, so the views are placed
    // directly here.
    layoutViews();
}

void TQDiscHeaderView::setSection(qint64 section)
{
    m_section = section;
    m_disc->setStringValue(QStringLiteral("DISC %1").arg(section + 1));
    layoutViews();
}

// Only the first track is asked. A null disc, an empty track list, a null first track and an empty
// composer all end in the same "未知" text.
QString TQDiscHeaderView::composerLine(const TQCDListModelPtr &disc)
{
    QString composer;
    if (disc && !disc->musiclist.isEmpty() && disc->musiclist.first())
        composer = disc->musiclist.first()->composer;
    return QStringLiteral("作曲家：%1").arg(orUnknown(composer));
}

QString TQDiscHeaderView::workLine(const TQCDListModelPtr &disc)
{
    return QStringLiteral("作品集：%1").arg(orUnknown(disc ? disc->workName : QString()));
}

// A null disc is accepted: both lines then show "未知", so no text of an earlier disc stays behind.
void TQDiscHeaderView::setDiscModel(const TQCDListModelPtr &disc)
{
    m_discModel = disc;
    m_artist->setStringValue(composerLine(disc));
    m_albums->setStringValue(workLine(disc));
}

void TQDiscHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void TQDiscHeaderView::layoutViews()
{
    const int w = width();
    m_introView->setGeometry(0, 0, w, 35);
    m_singleIntroName->setGeometry(136, (35 - 14) / 2, 200, 14);
    m_artistIntroName->setGeometry(528, (35 - 14) / 2, 200, 14);
    // Covers the last pixel row of the 35-high title band (y 34), and shows above it because it
    // was created after m_introView.
    m_sepView->setGeometry(0, 34, w, 1);
    m_topView->setGeometry(0, 35, w, 70);
    // The tab's left end tucks under the header's edge, so only its right end shows round.
    m_discback->setGeometry(-32, 0, 150, 70);
    m_disc->setGeometry(20, (70 - 18) / 2, 80, 18);
    // The tab ends at 150 - 32 = 118, and 16 more puts both lines at x 134. The second line starts
    // at 12 + 14 + 12 = 38.
    m_artist->setGeometry(150 - 32 + 16, 12, 200, 14);
    m_albums->setGeometry(150 - 32 + 16, 12 + 14 + 12, 200, 14);
}
