/*
 * Builds the now-playing overlay, slides it over a window's content view and fills it with a
 * track's texts, cover and progress. singleDetailAgain() makes one and starts the slide in;
 * isHide() runs a slide either way, and slideFinishedWith() then pins the overlay in place or
 * removes and deletes it. Child positions are computed by hand in layoutViews(), which runs again
 * on a resize. The window passed to isHide() is remembered for full screen, and the limits it had
 * before are kept on the window itself.
 */
#include "player/nowplaying/TQSingleDetailView.h"

#include "controls/TQButton.h"
#include "foundation/NSWindow.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQBaseView.h"
#include "foundation/TQFunc.h"
#include "foundation/TQTool.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "platform/ImageLoader.h"
#include "platform/NSImage.h"
#include "player/PlayerLog.h"
#include "player/nowplaying/TQAlbumDetailIntroView.h"
#include "player/nowplaying/TQSingleOtherView.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSlider>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

// Returned by reference, so setting and calling reach the same handler, which all overlays share.
// It is made on first use and stays empty until one is set.
std::function<void(bool)> &resizeFlagHandler()
{
    static std::function<void(bool)> handler;
    return handler;
}

// A missing text shows as empty, never as what the view showed before.
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// An NSWindow gives its content view; another widget comes back unchanged and null stays null, so
// callers test the result.
QWidget *contentViewOf(QWidget *window)
{
    if (auto *w = qobject_cast<NSWindow *>(window))
        return w->contentView();
    return window;
}

TQBaseTextField *label(QWidget *parent, qreal size, const QColor &color, Qt::Alignment align,
                       const QString &text = QString())
{
    TQBaseTextField *f = TQTool::unBorderEditTextField(parent);
    f->setFont(TQTool::FontSize(size));
    f->setTextColor(color);
    f->setAlignment(align | Qt::AlignVCenter);
    f->setStringValue(text);
    return f;
}

// The window's own limits, kept on the window while it is in full screen so whichever
// overlay takes it out again can give them back.
const char *const kNormalMinimum = "cw_normalMinimumSize";
const char *const kNormalMaximum = "cw_normalMaximumSize";

// A plain box with rounded corners.
class RoundedBox : public QWidget
{
public:
    RoundedBox(const QColor &color, qreal radius, QWidget *parent) : QWidget(parent), m_color(color), m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With a pen the fill would also get an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(rect(), m_radius, m_radius);
    }

private:
    QColor m_color;
    qreal m_radius;
};

} // namespace

// Replaces the handler for the whole program, not for one overlay; an empty function turns the
// reports off.
void TQSingleDetailView::setResizeFlagHandler(std::function<void(bool)> setIsResize)
{
    resizeFlagHandler() = std::move(setIsResize);
}

TQSingleDetailView::TQSingleDetailView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TQSingleDetailView"));
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    resize(TQWindowMetrics::kSmallWidth, TQWindowMetrics::kSmallHeight);

    buildTitleStrip();
    // Has to exist before the two columns, which are built as its children.
    m_contentBlock = new QWidget(this);
    buildLeftColumn();
    buildRightColumn();
    buildControlBar();
    // Comes last, because it positions the children without checking that they were made.
    layoutViews();
}

TQSingleDetailView::~TQSingleDetailView()
{
    // A slide stopped half way does not emit finished(), so slideFinishedWith() is not run from
    // here.
    if (m_animation)
        m_animation->stop();
}

void TQSingleDetailView::buildTitleStrip()
{
    m_titleStrip = TQTool::splitLine(this);
    struct Spec
    {
        const char *normal;
        const char *hover;
    };
    const Spec specs[] = {
        {"icn_button_titlebar_collapse_normal", "icn_button_titlebar_collapse_hover"},
        {"icn_button_titlebar_enlarge_normal", "icn_button_titlebar_enlarge_hover"},
        {"icn_button_titlebar_min_normal", "icn_button_titlebar_min_hover"},
    };
    int tag = 0;
    for (const Spec &s : specs) {
        TQButton *b = TQButton::buttonWithNormalImage(QString::fromLatin1(s.normal), QString::fromLatin1(s.hover),
                                                      QString(), this,
                                                      [this](TQButton *sender) { windowClick(sender); });
        // Moved from the overlay to the strip, so the positions set in layoutViews() count from
        // the strip's corner.
        b->setParent(m_titleStrip);
        // The number windowClick() acts on: 0 slides the overlay, 1 switches full screen, 2
        // minimises. The order of the specs therefore decides what a button does.
        b->setProperty("tag", tag++);
        m_windowButtons.append(b);
    }
}

TQButton *TQSingleDetailView::plainButton(const QString &normal, const QString &hover, QWidget *parent)
{
    // These buttons carry the player's look only; a click on them changes nothing.
    TQButton *b = TQButton::buttonWithNormalImage(normal, hover, QString(), this, {});
    b->setParent(parent);
    return b;
}

void TQSingleDetailView::buildLeftColumn()
{
    m_leftView = new QWidget(m_contentBlock);
    m_albumName = label(m_leftView, 18, Qt::white, Qt::AlignHCenter);
    m_albumArtist = label(m_leftView, 14, QColor(171, 171, 171), Qt::AlignHCenter);

    m_albumImage = new QLabel(m_leftView);
    // A cover of another size is stretched to the label's square rather than cut off.
    m_albumImage->setScaledContents(true);
    m_albumImage->setPixmap(NSImage::imageNamed(QStringLiteral("page1"), QSize(400, 400)));

    // The mark and the format box keep 128 from the overlay's left edge, which in the wide
    // window lies outside the column: they are the overlay's own children.
    m_albumMark = new QLabel(this);
    m_albumMark->setScaledContents(true);
    m_albumMark->setPixmap(NSImage::imageNamed(QStringLiteral("icn_player_indicator_hires"), QSize(24, 24)));

    m_formatBox = new RoundedBox(QColor(100, 100, 100), 2, this);
    m_songTypeLabel = label(m_formatBox, 14, QColor(215, 171, 114), Qt::AlignLeft, QStringLiteral("FLAC|48kHz/24bit"));
    m_songTypeBtn = TQButton::buttonWithImage(QStringLiteral("icn_player_dropdown_up_highlight"), this, {}, false);
    m_songTypeBtn->setParent(m_formatBox);

    m_toolStrip = new QWidget(m_leftView);
    m_toolButtons = {
        plainButton(QStringLiteral("icn_player_volume_normal"), QStringLiteral("icn_player_volume_hover"), m_toolStrip),
        plainButton(QStringLiteral("icn_player_playlist_normal"), QStringLiteral("icn_player_playlist_hover"),
                    m_toolStrip),
        plainButton(QStringLiteral("icn_player_option_normal"), QStringLiteral("icn_player_option_hover"), m_toolStrip),
    };

    m_timeBar = new TQBaseView(m_leftView);
    m_leftTime = label(m_timeBar, 14, Qt::white, Qt::AlignLeft, QStringLiteral("00:00"));
    m_rightTime = label(m_timeBar, 14, Qt::white, Qt::AlignLeft, QStringLiteral("00:00"));
    m_slider = new QSlider(Qt::Horizontal, m_timeBar);
    // QSlider holds integers, so the range stands for the fraction 0..1; setProgress() and
    // sliderValue() convert between the two.
    m_slider->setRange(0, kSliderSteps);
    m_slider->setFocusPolicy(Qt::NoFocus);
}

void TQSingleDetailView::buildRightColumn()
{
    m_rightView = new QWidget(m_contentBlock);
    m_introView = new TQAlbumDetailIntroView(m_rightView);
    ViewLayer::setBackgroundColor(m_introView, QColor(40, 40, 40));
    m_otherView = new TQSingleOtherView(m_rightView);
    // Both tab views fill the same rectangle and the one in front is the tab seen. The description
    // is made first and would otherwise lie beneath the other.
    m_introView->raise();
    // The order has to match the menu titles below, because switchOptionalIndex() uses the tab's
    // index in this list.
    m_views = {m_introView, m_otherView};

    // The tab bar reaches 10 left of the column, so the block holds it rather than the column.
    m_optionView = TQOptionalView::initMenus({QStringLiteral("简介"), QStringLiteral("其他")});
    m_optionView->setParent(m_contentBlock);
    m_optionView->setTqdelegate(this);
}

void TQSingleDetailView::buildControlBar()
{
    m_controlBar = new TQBaseView(this);
    for (const char *name : {"icn_player_shuffle_normal", "icn_player_previous_normal", "icn_player_play_normal",
                             "icn_player_next_normal", "icn_player_heart_off_normal"}) {
        // The same image serves as normal and hover, so these buttons look the same under the
        // pointer.
        const QString image = QString::fromLatin1(name);
        m_controlButtons.append(plainButton(image, image, m_controlBar));
    }
}

// Places the children from the current width and height and fixed sizes. It reads no earlier
// positions, so it can be run again at any time after construction.
void TQSingleDetailView::layoutViews()
{
    const int w = width(), h = height();
    m_titleStrip->setGeometry(0, 0, w, kTitleStripHeight);
    for (int i = 0; i < m_windowButtons.size(); ++i)
        m_windowButtons.at(i)->setGeometry(8 + i * 40, (kTitleStripHeight - 32) / 2, 32, 32);

    // The block runs 80 past the overlay's bottom edge.
    const int blockX = (w - kBlockWidth) / 2;
    const int blockTop = kTitleStripHeight;
    const int blockHeight = h + 80 - blockTop;
    m_contentBlock->setGeometry(blockX, blockTop, kBlockWidth, blockHeight);
    m_leftView->setGeometry(0, 0, kLeftColumnWidth, blockHeight);
    // Sets the right column flush with the block's right edge; the space left over falls between
    // the columns.
    const int rightX = kBlockWidth - kRightColumnWidth;
    m_rightView->setGeometry(rightX, 0, kRightColumnWidth, blockHeight);

    // Left column, from its top.
    m_albumName->setGeometry(0, 0, kLeftColumnWidth, 20);
    m_albumArtist->setGeometry(0, 26, kLeftColumnWidth, 20);
    m_albumImage->setGeometry(0, 70, 400, 400);
    // The cover ends 70 + 400 below the block's top. blockTop is added because the mark and the
    // format box are placed in the overlay's coordinates, not the column's.
    const int coverBottom = blockTop + 470;
    m_albumMark->setGeometry(kMarkLeft, coverBottom + 14, 24, 24);
    m_formatBox->setGeometry(kMarkLeft + 24 + 12, coverBottom + 12, 166, 32);
    m_songTypeLabel->setGeometry(5, (32 - 14) / 2, 166 - 5 + 30, 14);
    m_songTypeBtn->setGeometry(166 - 5 - 18, (32 - 18) / 2, 18, 18);

    // 526 in the column: the cover's bottom at 470, a gap of 12, the format box of 32 and another
    // gap of 12. A change to the box's height or place has to be repeated here.
    const int stripTop = 470 + 12 + 32 + 12;
    m_toolStrip->setGeometry((kLeftColumnWidth - 165) / 2, stripTop, 165, 30);
    // Three equal widths of about 43.67 remain after 5 at each end and two gaps of 12. Rounding x
    // and width separately gives buttons at 5, 61 and 116, each 44 wide, and the last ends at 160,
    // 5 short of the strip's end.
    const double buttonWidth = (165.0 - 2 * 5 - 2 * 12) / 3;
    for (int i = 0; i < m_toolButtons.size(); ++i) {
        const int x = int(std::lround(5 + i * (buttonWidth + 12)));
        m_toolButtons.at(i)->setGeometry(x, 0, int(std::lround(buttonWidth)), 30);
    }
    m_timeBar->setGeometry(0, stripTop + 40, kLeftColumnWidth, 20);
    m_leftTime->setGeometry(0, 0, 50, 20);
    m_rightTime->setGeometry(kLeftColumnWidth - 50, 0, 50, 20);
    m_slider->setGeometry(50, 0, kLeftColumnWidth - 100, 20);

    // Right column: the tab bar on top, the two tab views 30 below it.
    m_optionView->setGeometry(rightX - 10, 0, 180, 40);
    // Below the tab bar's 40 plus the gap; the tab views take the rest of the block's height.
    const int tabTop = 40 + 30;
    for (QWidget *v : m_views)
        v->setGeometry(0, tabTop, kRightColumnWidth, blockHeight - tabTop);

    // Control bar on the bottom edge: fixed 32-point buttons 5 apart, the ends take the rest.
    m_controlBar->setGeometry((w - kControlBarWidth) / 2, h - kControlBarHeight, kControlBarWidth, kControlBarHeight);
    const int n = int(m_controlButtons.size());
    // Five buttons need 5 * 32 + 4 * 5 = 180. The 37 used as the step below is one button and one
    // gap, so all three numbers change together.
    const int groupWidth = n * 32 + (n - 1) * 5;
    const int start = (kControlBarWidth - groupWidth) / 2;
    for (int i = 0; i < n; ++i)
        m_controlButtons.at(i)->setGeometry(start + i * 37, (kControlBarHeight - 32) / 2, 32, 32);
}

void TQSingleDetailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void TQSingleDetailView::mousePressEvent(QMouseEvent *event)
{
    // A click on an empty part of the overlay stops here, not on the window beneath.
    event->accept();
}

// Makes an overlay, fills it and slides it in; without a window it returns null. The content view
// owns the overlay, and it deletes itself once slid out, so a caller must not use the pointer
// after that.
TQSingleDetailView *TQSingleDetailView::singleDetailAgain(NSWindow *window, const TQStreamingMusicModelPtr &model)
{
    if (!window)
        return nullptr;
    QWidget *content = window->contentView();
    auto *overlay = new TQSingleDetailView;
    overlay->setSingleMusicModel(model);
    // Just below the content view's bottom edge, as large as the window.
    const QSize size = window->frameGeometry().size();
    overlay->setParent(content);
    overlay->setGeometry(0, content->height(), size.width(), size.height());
    overlay->show();
    overlay->raise();
    // False means slide in: from the place below the edge set above up to the content view's
    // rectangle.
    overlay->isHide(false, window);
    return overlay;
}

// Puts a track's data on the overlay. With a null model the texts become empty and the cover falls
// back to the placeholder, so nothing of an earlier track stays.
void TQSingleDetailView::setSingleMusicModel(const TQStreamingMusicModelPtr &model)
{
    const QPixmap placeholder = NSImage::imageNamed(QStringLiteral("page1"), QSize(400, 400));
    if (model)
        ImageLoader::shared()->setImage(m_albumImage, QUrl(model->icon), placeholder);
    else {
        // A load still under way for the earlier track could otherwise replace the placeholder
        // when it arrives.
        ImageLoader::shared()->cancel(m_albumImage);
        m_albumImage->setPixmap(placeholder);
    }
    const QString albumName = model ? orEmpty(model->albumName) : QStringLiteral("");
    const QString composer = model ? orEmpty(model->composer) : QStringLiteral("");
    m_albumName->setStringValue(albumName);
    m_albumArtist->setStringValue(composer);
    m_introView->setIntroduction(model ? orEmpty(model->des) : QStringLiteral(""));
    // The release-date row gets no date of its own, the company row no value at all.
    m_otherView->setRightNames({albumName, QStringLiteral(""), composer,
                                model ? orEmpty(model->singer) : QStringLiteral(""),
                                model ? orEmpty(model->conductor) : QStringLiteral("")});
}

bool TQSingleDetailView::isSliding() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

// Slides the overlay out when hide is true and in when it is false, after moving it to the given
// window's content view if it is elsewhere. The state changes only when the slide ends, in
// slideFinishedWith(). Without a content view nothing slides.
void TQSingleDetailView::isHide(bool hide, QWidget *window)
{
    qCDebug(cwPlayer).noquote() << QString::number(QGuiApplication::topLevelWindows().size());
    // Null for a window that is not an NSWindow, and large() then does nothing.
    m_mainWindow = qobject_cast<NSWindow *>(window);
    QWidget *content = contentViewOf(window);
    if (!content)
        return;
    // Changing the parent hides a widget, so it has to be shown again afterwards.
    if (parentWidget() != content) {
        setParent(content);
        show();
    }
    raise();

    // A slide still under way gives way to this one, from wherever it has got to.
    if (m_animation) {
        // Disconnected before it is stopped, so the old slide cannot run slideFinishedWith() and
        // settle a state that the new slide is about to change.
        m_animation->disconnect(this);
        m_animation->stop();
        m_animation->deleteLater();
    }
    // Out goes to just below the content view at the present size, so y 600 in a content view 600
    // high; in takes the content view's whole rectangle.
    const QRect target = hide ? QRect(0, content->height(), width(), height()) : content->rect();
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(kSlideMs);
    animation->setStartValue(geometry());
    animation->setEndValue(target);
    // The window may be deleted while the slide runs; the weak pointer then gives null instead of
    // a dangling address.
    QPointer<QWidget> win(window);
    connect(animation, &QPropertyAnimation::finished, this, [this, hide, win] { slideFinishedWith(hide, win); });
    m_animation = animation;
    animation->start();
}

void TQSingleDetailView::slideFinishedWith(bool hide, QWidget *window)
{
    if (m_animation) {
        // Deleted later rather than at once, because this runs from the animation's own finished()
        // signal.
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    // True once the overlay has slid in, the reverse of what the name suggests. windowClick()
    // passes it on as hide, so a click on an overlay that is up slides it out; slideFinished() and
    // CornerState() get the same value.
    m_isHidden = !hide;
    TQFunc::CornerState(m_isHidden, window);
    emit slideFinished(m_isHidden);
    if (hide) {
        // Taken out of the content view now; the object itself lives until control is back in the
        // event loop.
        ViewConstraints::removeFromSuperview(this);
        deleteLater();
        return;
    }
    // Pinned only after the slide, so the overlay follows the content view's size from here on
    // without working against the animation.
    if (QWidget *content = contentViewOf(window))
        ViewConstraints::pinEdges(this, content);
}

void TQSingleDetailView::windowClick(TQButton *sender)
{
    // A missing sender gives -1, which like tag 2 ends in mini().
    const int tag = sender ? sender->property("tag").toInt() : -1;
    if (tag == 0) {
        // The main window is preferred, and the one remembered from the last slide serves when
        // there is none.
        QWidget *window = TQWindowMetrics::mainWindow();
        isHide(m_isHidden, window ? window : m_mainWindow.data());
    } else if (tag == 1) {
        large();
    } else {
        mini();
    }
}

void TQSingleDetailView::setResizeFlag(bool on)
{
    if (resizeFlagHandler())
        resizeFlagHandler()(on);
}

// Switches the remembered window into or out of full screen. The direction comes from the window's
// own state, not from m_isLarge, so it holds even if full screen was entered by other means.
void TQSingleDetailView::large()
{
    NSWindow *w = m_mainWindow.data();
    if (!w)
        return;
    m_isLarge = !m_isLarge;
    // Set before the window starts to change size; on the way out it is cleared only after
    // showNormal().
    setResizeFlag(true);
    if (!w->isFullScreen()) {
        // Into full screen: the window takes the screen's size, its own limits are kept for
        // the way back. Snapping stays off while the window is in full screen.
        w->setProperty(kNormalMinimum, w->minimumSize());
        w->setProperty(kNormalMaximum, w->maximumSize());
        // The screen the window is on, which need not be the primary one.
        QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        // The full screen area, including what a task bar or menu bar covers.
        const QSize screenSize = screen ? screen->geometry().size() : w->size();
        w->setMinimumSize(screenSize);
        // The old maximum could be smaller than the screen and would hold the window back.
        w->setMaximumSize(screenSize);
        w->showFullScreen();
        return;
    }
    // Out of full screen: the window's own limits and snapping come back. A full screen
    // entered by other means left no limits here; the window keeps what it has.
    const QVariant min = w->property(kNormalMinimum);
    const QVariant max = w->property(kNormalMaximum);
    if (min.isValid() && max.isValid()) {
        // Given back before showNormal(), because the screen-sized minimum would keep the window
        // from shrinking.
        w->setMinimumSize(min.toSize());
        w->setMaximumSize(max.toSize());
    }
    // Setting an invalid QVariant removes a dynamic property, so a later return from full screen
    // cannot pick up outdated limits.
    w->setProperty(kNormalMinimum, QVariant());
    w->setProperty(kNormalMaximum, QVariant());
    w->showNormal();
    setResizeFlag(false);
}

void TQSingleDetailView::mini()
{
    // window() is the overlay itself while it has no parent; the remembered window is minimised in
    // that case.
    QWidget *w = window() != this ? window() : m_mainWindow.data();
    if (w)
        w->showMinimized();
}

void TQSingleDetailView::switchOptionalIndex(qint64 index)
{
    // An index without a view leaves the current tab in front.
    if (index < 0 || index >= m_views.size())
        return;
    m_views.at(int(index))->raise();
}

QString TQSingleDetailView::timeText(double seconds)
{
    // Negative, infinite and NaN times read 00:00. Fractions are cut off, so 125.9 gives 02:05,
    // and minutes run past an hour: 3725 gives 62:05.
    const qint64 s = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    return QString::asprintf("%02lld:%02lld", s / 60, s % 60);
}

void TQSingleDetailView::setProgress(double position, double duration)
{
    m_rightTime->setStringValue(timeText(duration));
    m_leftTime->setStringValue(timeText(position));
    // No duration yet (or none known): the slider stays at its start.
    const double fraction = (std::isfinite(position) && std::isfinite(duration) && duration > 0)
                                ? std::clamp(position / duration, 0.0, 1.0)
                                : 0.0;
    // Position 50 of 200 sets the slider to a quarter of its steps. The clamp above keeps a
    // position past the duration at the end and a negative one at the start.
    m_slider->setValue(int(std::lround(fraction * kSliderSteps)));
}

double TQSingleDetailView::sliderValue() const
{
    // Undoes the scaling of setProgress(), so the result is a fraction 0..1 in whole steps, not
    // the exact position that was set.
    return double(m_slider->value()) / kSliderSteps;
}
