/*
 * Builds the rows of the settings table, each a right-aligned title with its controls starting at
 * a fixed x. The constructors create the controls and wire their presses to methods of the row,
 * while the static factories hand rows to a table through the shared reuse helper. The update
 * check runs as a chain: a request, a version comparison that touches no widget, an alert whose
 * confirmation opens a link, and last a signal with the outcome. The link rows share one class and
 * differ in title and page path.
 */
#include "account/TQSetCell.h"

#include "account/AccountLog.h"
#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "controls/web/TQWebLink.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "net/TQHttpTool.h"

#include <QDebug>
#include <QPointer>

#ifndef CW_BUNDLE_VERSION
// A build that defines no version counts as 0, so a reply naming a version above 0 is then offered
// as an update.
#define CW_BUNDLE_VERSION "0"
#endif

TQSetCell::TQSetCell(const QString &title, QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(40, 40, 40));
    setPalette(p);
    m_title = TQTool::unBorderEditTextField(this);
    m_title->setStringValue(title);
    m_title->setFont(TQTool::FontSize(14));
    m_title->setTextColor(Qt::white);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The width is 200 - 100 = 100, so the right-aligned text ends at x 100 and leaves 100 free
    // before the controls. In a row of 60 the top is (60 - 16) / 2 = 22.
    m_title->setGeometry(0, centredTop(16), kControlsX - 100, 16);
}

void TQSetCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Centres on the real height, where the constructor assumed 60. Only the y changes.
    m_title->move(0, (height() - m_title->height()) / 2);
}

// --- Row 0: the stream cache ---

TQSetOneCell::TQSetOneCell() : TQSetCell(QStringLiteral("缓存设置"))
{
    auto *strip = new QWidget(this);
    strip->setGeometry(kControlsX, centredTop(18), 460, 18);
    int x = 0;
    for (const QString &size : {QStringLiteral("5G"), QStringLiteral("10G"), QStringLiteral("20G")}) {
        TQButton *square = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_multiselect_uncheck_normal"),
                                                           QStringLiteral("icn_button_multiselect_uncheck_hover"),
                                                           QStringLiteral("icn_button_multiselect_checked_normal"),
                                                           this, [this](TQButton *b) { squarePress(b); });
        // The coordinates set below are relative to the strip, so the button has to be its child
        // and not the row's.
        square->setParent(strip);
        square->setObjectName(QStringLiteral("square") + size);
        square->setGeometry(x, 0, 17, 17);
        TQBaseTextField *label = TQTool::unBorderEditTextField(strip);
        label->setStringValue(size);
        label->setFont(TQTool::FontSize(14));
        label->setTextColor(Qt::white);
        label->setGeometry(x + 17 + 5, 0, 30, 18);
        // One choice takes 17 + 5 + 30 and a gap of 30, 82 in all, which puts the squares at x 0,
        // 82 and 164.
        x += 17 + 5 + 30 + 30;
        m_squares.append(square);
    }
    // A new row starts on 5G; no stored choice is read here.
    m_squares.first()->setSelected(true);

    const QColor grey(59, 59, 59), text(171, 171, 171);
    m_clean = TQTapTextFeild::TapTextFeildNormalColor(grey, grey, text, text);
    m_clean->setParent(this);
    m_clean->setObjectName(QStringLiteral("cleanCache"));
    m_clean->setStringValue(QStringLiteral("清空缓存"));
    m_clean->setTapFont(TQTool::FontSize(14));
    m_clean->setGeometry(kControlsX + 460, centredTop(37), 135, 37);
    m_clean->setTapDown([this](TQTapTextFeild *) { cleanCache(); });
}

TQSetOneCell *TQSetOneCell::cellWithTableView(TQTableView *table)
{
    return TQReuseCell<TQSetOneCell>(table, QStringLiteral("TQSetOneCell"));
}

// Keeps exactly one square selected. All are cleared before the pressed one is set, so a press on
// the square already chosen leaves it chosen.
void TQSetOneCell::squarePress(TQButton *square)
{
    for (TQButton *s : std::as_const(m_squares))
        s->setSelected(false);
    square->setSelected(true);
}

void TQSetOneCell::cleanCache()
{
    // Through the cache's one eviction path: the playing and the prefetched track keep their slices.
    // No cache folder: nothing removed and nothing to tell. Entries that stayed are only logged.
    if (TQTool::removeFile())
        TQTool::showTextOnlyProgressHUD(QStringLiteral("缓存清除完成"));
}

// --- Row 1: the update check ---

TQSetTwoCell::TQSetTwoCell() : TQSetCell(QStringLiteral("更新"))
{
    const QColor accent(215, 171, 114);
    m_check = TQTapTextFeild::TapTextFeildNormalColor(accent, accent, Qt::white, Qt::white);
    m_check->setParent(this);
    m_check->setObjectName(QStringLiteral("checkVersion"));
    m_check->setStringValue(QStringLiteral("检测更新"));
    m_check->setTapFont(TQTool::FontSize(14));
    m_check->setGeometry(kControlsX, centredTop(36), 135, 36);
    m_check->setTapDown([this](TQTapTextFeild *) { checkVersion(); });

    m_version = TQTool::unBorderEditTextField(this);
    m_version->setObjectName(QStringLiteral("versionLabel"));
    m_version->setFont(TQTool::FontSize(14));
    m_version->setTextColor(QColor(171, 171, 171));
    m_version->setAlignment(Qt::AlignCenter);
    m_version->setStringValue(QStringLiteral("当前版本:%1").arg(bundleVersion()));
    m_version->setGeometry(kControlsX + 135 + 30, centredTop(14), 150, 14);
}

TQSetTwoCell *TQSetTwoCell::cellWithTableView(TQTableView *table)
{
    return TQReuseCell<TQSetTwoCell>(table, QStringLiteral("TQSetTwoCell"));
}

QString TQSetTwoCell::bundleVersion()
{
    // QStringLiteral works at compile time, so the macro has to expand to a quoted string literal
    // and not to a bare number.
    return QStringLiteral(CW_BUNDLE_VERSION);
}

// Splits both versions at the dots and compares them number by number from the left; the first
// difference decides. 1.10 is therefore above 1.9, where comparing the texts would say the
// opposite.
std::optional<int> TQSetTwoCell::compareVersions(const QString &a, const QString &b)
{
    const auto parts = [](const QString &v) -> std::optional<QList<qint64>> {
        const QString t = v.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        QList<qint64> out;
        for (const QString &p : t.split(QLatin1Char('.'))) {
            bool ok = false;
            const qint64 n = p.toLongLong(&ok);
            // toLongLong would accept "+1", "-0" or a leading space, so the first character must
            // be a digit as well. An empty part, as in "1..2" or "1.", and a number too large for
            // 64 bits also make the whole version unreadable.
            if (!ok || n < 0 || p.isEmpty() || !p.front().isDigit())
                return std::nullopt;
            out.append(n);
        }
        return out;
    };
    const auto pa = parts(a), pb = parts(b);
    if (!pa || !pb)
        return std::nullopt;
    for (qsizetype i = 0; i < std::max(pa->size(), pb->size()); ++i) {
        // value() gives 0 past the end of the shorter list: 1.2 equals 1.2.0, and against 1.2.1
        // the third round compares 0 with 1 and answers -1.
        const qint64 x = pa->value(i), y = pb->value(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

TQSetTwoCell::Offer TQSetTwoCell::offerFor(const QString &current, const QJsonObject &reply)
{
    // A level that is missing or not an object reads as an empty object, so a malformed reply
    // needs no check here: it leaves the version name empty, which compareVersions rejects.
    const QJsonObject version =
        reply.value(QLatin1String("content")).toObject().value(QLatin1String("version")).toObject();
    const QJsonValue name = version.value(QLatin1String("versionName"));
    // The name may come as a JSON number instead of a string; 1.5 becomes "1.5".
    const QString latest = name.isDouble() ? QString::number(name.toDouble()) : name.toString();
    const std::optional<int> order = compareVersions(current, latest);
    if (!order) {
        qCWarning(cwAccount) << "update check: no readable version in the reply" << latest;
        return {};
    }
    if (*order < 0)
        return {Offer::NewVersion, QStringLiteral("已检测到最新版本，是否更新"),
                TQWebLink::webUrl(version.value(QLatin1String("downloadUrl")).toString())};
    // Reached for an equal version and also for a build newer than the service's. The link is then
    // the site's general download page, not the reply's URL.
    return {Offer::UpToDate, QStringLiteral("已是最新版本"),
            TQWebLink::webUrl(TQAppConfig::webSiteURL() + QStringLiteral("downloadAllPlatform.html"))};
}

void TQSetTwoCell::checkVersion()
{
    // The row may be gone by the time the reply comes; the guarded pointer is then null. The alert
    // does not need the row and still appears, only the signal is dropped.
    QPointer<TQSetTwoCell> self(this);
    TQHttpTool::request_checkUpdate(
        [self](const QJsonObject &reply) {
            const Offer offer = offerFor(bundleVersion(), reply);
            if (offer.kind != Offer::Nothing) {
                // The alert's callback keeps its own copy, since the offer ends with this block
                // while the user may confirm later.
                const QUrl url = offer.url;
                TQTool::showAlertWithMsg(offer.message, [url] {
                    if (url.isValid())
                        TQWebLink::open(url.toString());
                });
            }
            // Sent for an unreadable reply too, with Nothing, so a listener hears of it although
            // no alert was shown.
            if (self)
                emit self->versionChecked(offer.kind);
        },
        [self](const HTTPError &) {
            // A failed check shows nothing.
            if (self)
                emit self->versionChecked(Offer::Nothing);
        });
}

// --- Rows 2 to 4: the service's pages ---

TQSetLinkCell::TQSetLinkCell(const QString &title, const QString &page) : TQSetCell(title), m_page(page)
{
    m_button = TQButton::buttonWithTitle(
        QStringLiteral("查看详情"), this, [this](TQButton *) { rightPress(); }, false, Qt::AlignLeft | Qt::AlignVCenter,
        Qt::white, TQTool::FontSize(14), true);
    m_button->setParent(this);
    m_button->setObjectName(QStringLiteral("detailButton"));
    m_button->setGeometry(kControlsX, centredTop(18), 600, 18);
}

void TQSetLinkCell::rightPress()
{
    // The two parts are joined as they are, so the base URL has to bring the slash before
    // "settings/".
    TQWebLink::open(TQAppConfig::apiBaseURL() + m_page);
}
