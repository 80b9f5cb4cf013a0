#include "player/bar/TQPlayListItem.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"

#include <QMouseEvent>

TQPlayListItem::TQPlayListItem(TQPlayerVC *player, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
{
    setFixedSize(kWidth, kHeight);
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));

    m_checkBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_multiselect_uncheck_normal"),
                                                 QStringLiteral("icn_button_multiselect_uncheck_hover"),
                                                 QStringLiteral("icn_button_multiselect_checked_normal"), this,
                                                 [](TQButton *) {});
    m_checkBtn->setParent(this);
    m_checkBtn->setGeometry(10, (kHeight - 18) / 2, 18, 18);
    m_checkBtn->hide();

    m_name = TQTool::unBorderEditTextField(this);
    m_name->setFont(TQTool::FontSize(14));
    m_name->setGeometry(32, 12, 420, 18);
    m_artist = TQTool::unBorderEditTextField(this);
    m_artist->setFont(TQTool::FontSize(12));
    m_artist->setGeometry(32, 34, 420, 14);

    m_optionView = new QWidget(this);
    m_optionView->setGeometry(kWidth - 32 - 3 * 18 - 2 * 16, (kHeight - 18) / 2, 3 * 18 + 2 * 16, 18);
    auto *playBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_playlist_play_normal"),
                                                    QStringLiteral("icn_playlist_play_hover"),
                                                    QStringLiteral("icn_playlist_play_normal"), this,
                                                    [this](TQButton *) { play(); });
    auto *likeBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_playlist_like_normal"),
                                                    QStringLiteral("icn_playlist_like_hover"),
                                                    QStringLiteral("icn_playlist_like_normal"), this,
                                                    [this](TQButton *) { like(); });
    auto *delBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_playlist_delete_normal"),
                                                   QStringLiteral("icn_playlist_delete_hover"),
                                                   QStringLiteral("icn_playlist_delete_normal"), this,
                                                   [this](TQButton *) { deletePlayListItem(); });
    int x = 0;
    for (TQButton *b : {playBtn, likeBtn, delBtn}) {
        b->setParent(m_optionView);
        b->setGeometry(x, 0, 18, 18);
        x += 34;
    }
    m_optionView->hide();

    auto *splitView = new QWidget(this);
    ViewLayer::setBackgroundColor(splitView, QColor(255, 255, 255, 25));
    splitView->setGeometry(32, kHeight - 1, kWidth - 64, 1);
    setIsSelected(false);
}

void TQPlayListItem::setLocalMusicModel(const TQLocalMusicModelPtr &entry)
{
    m_localMusicModel = entry;
    m_name->setStringValue(entry ? entry->title : QString());
}

void TQPlayListItem::setIsMult(bool mult)
{
    m_isMult = mult;
    m_checkBtn->setVisible(mult);
}

void TQPlayListItem::setIsSelected(bool selected)
{
    m_isSelected = selected;
    m_checkBtn->setSelected(selected);
    QPalette p = m_name->palette();
    p.setColor(QPalette::WindowText, selected ? QColor(215, 171, 114) : QColor(Qt::white));
    m_name->setPalette(p);
}

void TQPlayListItem::play()
{
    TQPlayListInstance::sharedInstance()->setCurrentPlayingIndex(m_row);
    if (m_player && m_localMusicModel)
        m_player->playLocalMusic(m_localMusicModel);
}

void TQPlayListItem::deletePlayListItem()
{
    if (m_delegate && m_localMusicModel)
        m_delegate->deletePlayListMusicId(m_localMusicModel);
}

void TQPlayListItem::enterEvent(QEnterEvent *)
{
    ViewLayer::setBackgroundColor(this, QColor(100, 100, 100));
    m_optionView->show();
}

void TQPlayListItem::leaveEvent(QEvent *)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_optionView->hide();
}

void TQPlayListItem::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit clicked(m_row);
}
