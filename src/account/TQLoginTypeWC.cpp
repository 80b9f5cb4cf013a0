/*
 * Shows a login window 600 wide: a fixed header with phone login and registration, above a table
 * with one row per external login platform. Loading the window starts the platform request,
 * subscribes to "LoginSuccess" and builds the views. The reply replaces m_arr and reloads the
 * table, which reads its rows back from this class as its data source. A selected row and the
 * phone button both end in openLoginPage, which keeps one web window for the login pages. setUpUI
 * empties m_arr, so the list on screen comes from a reply handled after it.
 */
#include "account/TQLoginTypeWC.h"

#include "account/TQWebWindows.h"
#include "account/TQWindowOnce.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "net/HTTPTool.h"
#include "platform/ImageLoader.h"
#include "platform/NSImage.h"
#include "platform/NSNotificationCenter.h"

#include <QEvent>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
constexpr int kWidth = 600;
// The header's last child, the divider text, starts at 270 and is 60 high, so it ends exactly at
// 330. A changed height or gap in tableHeader means changing this too.
constexpr int kHeaderHeight = 330;
const QString kWechat = QStringLiteral("wechat");
} // namespace

TQLoginTypeWC::TQLoginTypeWC(const QString &windowNibName)
{
    setObjectName(windowNibName);
}

TQLoginTypeWC::~TQLoginTypeWC() = default;

NSWindow *TQLoginTypeWC::loadWindow()
{
    auto *w = new NSWindow;
    w->setObjectName(QStringLiteral("TQLoginTypeWC"));
    w->resize(kWidth, 600);
    return w;
}

void TQLoginTypeWC::windowDidLoad()
{
    TQWindowController::windowDidLoad();
    window()->center();
    requestInfo();
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("LoginSuccess"),
                                                       [this](const NSNotification &) { loginSuccess(); });
    setUpUI();
}

void TQLoginTypeWC::makeKeyAndOrderFront()
{
    showWindow();
}

QList<QVariantMap> TQLoginTypeWC::orderedPlatforms(const QJsonValue &loginPlatforms)
{
    QList<QVariantMap> list;
    if (!loginPlatforms.isArray())
        return list;
    // Entries that are no objects become empty records, so they still take up a row.
    for (const QJsonValue &v : loginPlatforms.toArray())
        list.append(v.toObject().toVariantMap());
    const auto first = std::find_if(list.cbegin(), list.cend(), [](const QVariantMap &m) {
        const QVariant name = m.value(QStringLiteral("name"));
        return name.typeId() == QMetaType::QString && name.toString() == kWechat;
    });
    if (first == list.cend())
        return list;
    // Copied out first because removeAll changes the list that the iterator points into. With the
    // names a, wechat, b the result is wechat, a, b; a second wechat record with other fields
    // differs from the copy and stays among the rest.
    const QVariantMap wechat = *first;
    list.removeAll(wechat);
    list.prepend(wechat);
    return list;
}

QString TQLoginTypeWC::pageUrlForPlatform(const QString &name)
{
    // The wechat entry has a page of its own. Any other name becomes the last path segment,
    // encoded so that its characters cannot split the path: a/b turns into a%2Fb.
    if (name == kWechat)
        return TQAppConfig::apiBaseURL() + QStringLiteral("login/wechatDCLogin/v1/mac");
    return TQAppConfig::apiBaseURL() + QStringLiteral("login/toLoginPage/")
           + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

void TQLoginTypeWC::requestInfo()
{
    // A plain GET: no envelope, no user or device id.
    HTTPTool::GET(
        TQAppConfig::apiBaseURL() + QStringLiteral("login/getLoginPlatforms/1/mac"), std::nullopt, false,
        [this](const QJsonObject &reply) {
            // A missing or wrongly typed level gives an empty object or an undefined value on the
            // way down, so orderedPlatforms returns an empty list and the old rows go.
            m_arr = orderedPlatforms(
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("loginPlatforms")));
            // The table is null until setUpUI has made it, and windowDidLoad calls requestInfo
            // before that.
            if (m_listView)
                m_listView->reloadData();
            emit listReloaded();
        },
        [this](const HTTPError &) {
            // A failure empties the list and still emits, so a listener hears of both outcomes.
            m_arr.clear();
            if (m_listView)
                m_listView->reloadData();
            emit listReloaded();
        },
        this);
}

QWidget *TQLoginTypeWC::tableHeader()
{
    // Made without a parent; setUpUI puts it into the content view. The children get fixed places
    // worked out from kWidth: the icon at x (600 - 80) / 2 = 260, the title at 200, the button at
    // 160.
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("loginTypeHeader"));
    ViewLayer::setBackgroundColor(header, Qt::white);

    auto *icon = new QLabel(header);
    icon->setObjectName(QStringLiteral("appIcon"));
    icon->setPixmap(NSImage::imageNamed(QStringLiteral("AppIcon"), QSize(80, 80)));
    icon->setGeometry((kWidth - 80) / 2, 40, 80, 80);

    TQBaseTextField *title = TQTool::unBorderEditTextField(header);
    title->setObjectName(QStringLiteral("appTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(TQTool::FontSize(18));
    title->setStringValue(QStringLiteral("CorawaveHi-Res音乐"));
    title->setGeometry((kWidth - 200) / 2, 40 + 80 + 20, 200, 30);

    auto *phone = new QPushButton(QStringLiteral("手机号码登录"), header);
    phone->setObjectName(QStringLiteral("phoneLogin"));
    phone->setFont(TQTool::FontSize(18));
    phone->setFlat(true);
    phone->setCursor(Qt::PointingHandCursor);
    phone->setStyleSheet(QStringLiteral("QPushButton{color:rgb(0,0,255);border:1px solid rgb(0,0,255);"
                                        "border-radius:30px;background:transparent}"
                                        "QPushButton:pressed{background:rgba(0,0,255,30)}"));
    // Icon top 40, icon 80, gap 20, title 30, gap 20: the button starts at 190. Its corner radius
    // of 30 is half its height of 60, which rounds both ends fully.
    const int phoneTop = 40 + 80 + 20 + 30 + 20;
    phone->setGeometry((kWidth - 280) / 2, phoneTop, 280, 60);
    connect(phone, &QPushButton::clicked, this, &TQLoginTypeWC::loginWithPhone);

    TQTapTextFeild *reg = TQTapTextFeild::TapTextFeildNormalColor(Qt::white, Qt::white, QColor(0, 0, 255),
                                                                  QColor(0, 0, 255));
    reg->setParent(header);
    reg->setObjectName(QStringLiteral("registerTile"));
    reg->setStringValue(QStringLiteral("注册"));
    reg->setGeometry(kWidth - 10 - 50, 10, 50, 30);
    reg->setTapDown([this](TQTapTextFeild *) { registerUser(); });
    // Changing a widget's parent hides it, so the tile is shown explicitly.
    reg->show();

    TQBaseTextField *third = TQTool::unBorderEditTextField(header);
    third->setObjectName(QStringLiteral("thirdParty"));
    third->setAlignment(Qt::AlignCenter);
    third->setFont(TQTool::FontSize(18));
    const QString dashes(22, QLatin1Char('-'));
    third->setStringValue(dashes + QStringLiteral("第三方登录") + dashes);
    third->setGeometry(0, phoneTop + 60 + 20, kWidth, 60);
    return header;
}

void TQLoginTypeWC::setUpUI()
{
    m_arr.clear();
    QWidget *content = window()->contentView();
    ViewLayer::setBackgroundColor(content, Qt::white);
    m_header = tableHeader();
    m_header->setParent(content);
    m_listView = new TQTableView(content);
    m_listView->setObjectName(QStringLiteral("listView"));
    m_listView->setBackgroundColor(Qt::white);
    m_listView->setDataSource(this);
    // Run once here and again on later resizes through Relayout. A content height of 600 leaves
    // the table 270; below 330 qMax gives it zero instead of a negative height.
    const auto place = [this, content] {
        m_header->setGeometry(0, 0, content->width(), kHeaderHeight);
        m_listView->setGeometry(0, kHeaderHeight, content->width(), qMax(0, content->height() - kHeaderHeight));
    };
    place();
    m_header->show();
    m_listView->show();
    // The header keeps its 330 and the table takes the rest, whatever the window's size.
    class Relayout : public QObject
    {
    public:
        // As a child of the watched widget, the filter is deleted along with it and needs no other
        // owner.
        Relayout(QWidget *watched, std::function<void()> fn) : QObject(watched), m_fn(std::move(fn))
        {
            watched->installEventFilter(this);
        }
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Resize)
                m_fn();
            return false;
        }

    private:
        std::function<void()> m_fn;
    };
    new Relayout(content, place);
    m_listView->reloadData();
}

int TQLoginTypeWC::numberOfRows(TQTableView *)
{
    return int(m_arr.size());
}

QWidget *TQLoginTypeWC::viewForRow(TQTableView *table, int row)
{
    static const QString identifier = QStringLiteral("loginwebCell");
    QWidget *cell = table->makeViewWithIdentifier(identifier);
    QLabel *logo = nullptr;
    if (cell) {
        // A reused cell already has its label and its Follow filter, so neither is made again.
        logo = cell->findChild<QLabel *>();
    } else {
        cell = new QWidget;
        TQTableView::setIdentifier(cell, identifier);
        logo = new QLabel(cell);
        logo->setScaledContents(true);
        // Tied to the cell's edges with +10 each: the cell's size, moved 10 right and down.
        class Follow : public QObject
        {
        public:
            Follow(QWidget *cell, QLabel *logo) : QObject(cell), m_logo(logo) { cell->installEventFilter(this); }
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Resize)
                    m_logo->setGeometry(QRect(QPoint(10, 10), static_cast<QWidget *>(o)->size()));
                return false;
            }

        private:
            QLabel *m_logo;
        };
        new Follow(cell, logo);
    }
    // A reused row would otherwise keep its former platform's logo until the new picture arrives,
    // or for good if none does.
    logo->clear();
    const QVariantMap record = m_arr.value(row);
    cell->setProperty("platformName", record.value(QStringLiteral("name")));
    const QUrl url(record.value(QStringLiteral("platformLogoUriForIOS")).toString());
    ImageLoader::shared()->loadImage(logo, url, [logo](const QPixmap &p) { logo->setPixmap(p); });
    return cell;
}

bool TQLoginTypeWC::shouldSelectRow(TQTableView *, int row)
{
    openLoginPage(pageUrlForPlatform(m_arr.value(row).value(QStringLiteral("name")).toString()));
    return true;
}

void TQLoginTypeWC::loginWithPhone()
{
    openLoginPage(TQAppConfig::apiBaseURL() + QStringLiteral("user/loginInit.html"));
}

void TQLoginTypeWC::openLoginPage(const QString &url)
{
    // Made on first use and kept, so a later platform or phone login loads its page into the same
    // window.
    if (!m_loginWebWC)
        m_loginWebWC = TQWebWindows::makeLoginWebWindow();
    if (!m_loginWebWC)
        return;
    m_loginWebWC->makeKeyAndOrderFront();
    m_loginWebWC->loadUrl(QUrl(url));
}

void TQLoginTypeWC::registerUser()
{
    // One register window: an open one comes to the front instead of being replaced.
    TQShowOneWindow(m_registerVC, TQWebWindows::makeRegisterWindow);
}

void TQLoginTypeWC::loginSuccess()
{
    close();
}
