#include "window/TQMenuSectionHeader.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "player/TQPlaybackSession.h"
#include "window/TQMenuRows.h"

TQMenuSectionHeader::TQMenuSectionHeader(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, TQMenuRows::normalColor());
    m_textLabel = TQTool::unBorderEditTextField(this);
    m_textLabel->setFont(TQTool::FontSize(14));
    m_textLabel->setTextColor(Qt::white);
    m_addButton = TQButton::buttonWithImage(
        QStringLiteral("icn_menu_add_normal"), this, [this](TQButton *) { addClick(); }, false);
    m_addButton->setParent(this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    // Hidden until the sidebar marks it shown; it stands where the add button would.
    m_freeTrailBtn = TQButton::buttonWithTitle(
        QStringLiteral("免费试听"), this, [this](TQButton *) { playFreeTrail(); }, false);
    m_freeTrailBtn->setParent(this);
    // A flat button of the platform's: its title keeps the button's own font under the pointer
    // too, where the app's 18-point title font would not fit it, and its colour: the title
    // buttons' hover turns a title grey once the pointer leaves, which this one never was.
    m_freeTrailBtn->setTitleFont(std::nullopt);
    m_freeTrailBtn->setIsTraditionMode(true);
    m_freeTrailBtn->hide();
    // Sized before it is first shown: a widget shown unsized is first fitted to its text, which
    // measures it in a font that is then loaded ahead of the window's first frame.
    m_freeTrailBtn->resize(64, 24);
    resize(240, 40);
}

void TQMenuSectionHeader::addClick()
{
    if (!TQTool::isLoginedByUserId()) {
        TQTool::showAlertWithMsg(QStringLiteral("请登录"));
        return;
    }
    if (m_delegate)
        m_delegate->addSongMenuName();
}

void TQMenuSectionHeader::playFreeTrail()
{
    TQPlaybackSession::shared()->playFreeTrail();
}

void TQMenuSectionHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_textLabel->setGeometry(24, (height() - 14) / 2, 80, 16);
    m_addButton->setGeometry(width() - 16 - 32, (height() - 32) / 2, 32, 32);
    m_freeTrailBtn->setGeometry(width() - 16 - 64, (height() - 24) / 2, 64, 24);
}
