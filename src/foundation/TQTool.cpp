/*
 * Gathers static helpers for widgets, fonts, button titles, cache clearing, alerts, toasts and
 * spinners. Alerts run modally in the caller's thread, whereas toasts and spinners go through
 * onMainThread(), which runs the work at once or queues it. Spinners are tracked by token in a map
 * that is filled, emptied and read on the main thread. The font family is looked up once and kept
 * for the process. Folder clearing carries on past entries it can't remove and collects their
 * paths for the caller.
 */
#include "foundation/TQTool.h"
#include <QScrollArea>
#include "foundation/FoundationLog.h"
#include "platform/TQQueuedCall.h"
#include "foundation/TQCacheCleaner.h"

#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQLineTextField.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQUserManager.h"
#include "foundation/ViewLayer.h"
#include "platform/NSAttributedTitle.h"
#include "platform/TQAlertPresenter.h"
#include "platform/TQHardwareUUID.h"
#include "platform/TQProgressHUD.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPushButton>
#include <QThread>
#include <atomic>

namespace {

const QString kFontName = QStringLiteral("NotoSansCJK-Regular");

// Runs `fn` on the main thread: now when already there, else queued.
void onMainThread(std::function<void()> fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no main thread to post to, so the call is dropped.
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        fn();
    else
        TQQueuedCall::post(app, std::move(fn));
}

QWidget *contentView()
{
    return TQMainViewController::shared()->view();
}

// Spinners by token; touched on the main thread only.
QHash<quint64, QPointer<TQProgressHUD>> &spinners()
{
    // The map doesn't own the panels: an entry turns null when its panel is deleted elsewhere, so
    // readers test it first.
    static QHash<quint64, QPointer<TQProgressHUD>> map;
    return map;
}

// Atomic because tokens are drawn on the calling thread. This counter and the map above belong to
// this file alone; TQToasts has its own pair, so a token must go back to the class that gave it.
std::atomic<quint64> g_nextToken{1};

QString findApplicationFamily()
{
    const QStringList families = QFontDatabase::families();
    // Simplified Chinese first: every user-visible text of ours is Chinese.
    for (const char *preferred : {"Noto Sans CJK SC", "Noto Sans SC", "Noto Sans CJK TC", "Noto Sans CJK JP"}) {
        const QString name = QString::fromLatin1(preferred);
        if (families.contains(name))
            return name;
    }
    // Falls back to any other regional variant, in the order the font database lists them.
    for (const QString &f : families) {
        if (f.startsWith(QLatin1String("Noto Sans CJK")))
            return f;
    }
    return {};
}

} // namespace

// --- Factories ---

TQBaseTextField *TQTool::unBorderEditTextField(QWidget *parent)
{
    auto *field = new TQBaseTextField(parent);
    field->setBordered(false);
    field->setEditable(false);
    field->setBackgroundColor(Qt::transparent);
    return field;
}

TQLineTextField *TQTool::unBorderEditLineTextField(QWidget *parent)
{
    auto *field = new TQLineTextField(parent);
    field->setBackgroundColor(Qt::transparent);
    return field;
}

QWidget *TQTool::splitLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    ViewLayer::setBackgroundColor(line, Qt::transparent);
    return line;
}

QScrollArea *TQTool::hiddenScrollerArea(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    ViewLayer::setBackgroundColor(scroll->viewport(), QColor(40, 40, 40));
    return scroll;
}

// --- Text ---

QString TQTool::applicationFontFamily()
{
    // Runs once per process, on first use. The substitution lets a font asked for by the name in
    // kFontName resolve to the family found.
    static const QString family = [] {
        const QString f = findApplicationFamily();
        if (f.isEmpty())
            qCWarning(cwFoundation) << "TQTool: font" << kFontName << "is not installed (fonts-noto-cjk)";
        else
            QFont::insertSubstitution(kFontName, f);
        return f;
    }();
    return family;
}

bool TQTool::applicationFontAvailable()
{
    return !applicationFontFamily().isEmpty();
}

QFont TQTool::FontSize(qreal size)
{
    const QString family = applicationFontFamily();
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    // Rounded to whole pixels and kept at 1 or more, as a pixel size must be positive: 13.4 gives
    // 13.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QSizeF TQTool::sizeOfStr(const QString &str, const QFont &font, const QSizeF &maxSize, NSLineBreakMode)
{
    if (str.isEmpty())
        return QSizeF(0, 0);
    const QFontMetricsF fm(font);
    const QRectF bounds(0, 0, maxSize.width(), maxSize.height());
    // Wraps at words and, where a word alone is too wide, inside it. The height is not capped, so
    // a long text can come out taller than maxSize.
    QSizeF size = fm.boundingRect(bounds, Qt::TextWordWrap | Qt::TextWrapAnywhere, str).size();
    size.setWidth(qMin(size.width(), maxSize.width()));
    return size;
}

void TQTool::ButtonTitleColor(QAbstractButton *btn, const QString &btnString, const QColor &color,
                              Qt::Alignment align, const std::optional<QFont> &font)
{
    // A null string leaves the button as it is, while an empty but non-null one does set an empty
    // title.
    if (!btn || btnString.isNull())
        return;
    NSAttributedTitle title;
    title.text = btnString;
    title.color = color;
    title.alignment = align;
    title.font = font;
    NSAttributedTitleSupport::setAttributedTitle(btn, title);
}

void TQTool::ButtonTitleColor(QAbstractButton *btn, const QString &btnString, const QColor &color, Qt::Alignment align)
{
    ButtonTitleColor(btn, btnString, color, align, std::nullopt);
}

// --- Time, device, session, cache ---

QString TQTool::GetCurrentTime()
{
    // Rounds to the nearest second and prints no decimals: 1700000000600 ms gives "1700000001".
    return QString::asprintf("%0.f", double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

QString TQTool::getHardwareUUID()
{
    return TQHardwareUUID::thisMachine();
}

bool TQTool::isLoginedByUserId()
{
    return TQUserManager::shared()->isLoggedIn();
}

// Empties the folder and keeps the folder itself. The result is true only when every entry went;
// each path that stayed is added to `failed` when the caller passes a list.
bool TQTool::removeFolderContents(const QString &folder, QStringList *failed)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return true; // nothing cached yet
    // isDir() follows links, so the separate link test is what keeps the contents of a linked
    // folder from being removed.
    if (!info.isDir() || info.isSymLink()) {
        qCWarning(cwFoundation) << "TQTool: cache path is not a folder, nothing removed:" << folder;
        if (failed)
            failed->append(folder);
        return false;
    }
    bool ok = true;
    // Hidden and System bring in dot files and broken links, which would otherwise stay behind
    // unreported.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        bool removed = false;
        // A link to a folder is removed as a plain file. Removing it recursively would delete what
        // lies in the folder it points to.
        if (entry.isDir() && !entry.isSymLink())
            removed = QDir(path).removeRecursively();
        else
            removed = QFile::remove(path);
        // One failure doesn't stop the loop; the remaining entries are still tried.
        if (!removed) {
            ok = false;
            qCWarning(cwFoundation) << "TQTool: could not remove" << path;
            if (failed)
                failed->append(path);
        }
    }
    return ok;
}

bool TQTool::removeFile(QStringList *failed)
{
    // The cleaner takes a missing cache as empty, which suits trimming; clearing by the user
    // needs the folder (a link is not followed, as in the cleaner).
    const QString root = TQAppConfig::streamCachePath();
    const QFileInfo info(root);
    // isDir() is also false for a missing path, so absent, plain file and link all end here.
    if (!info.isDir() || info.isSymLink()) {
        qCWarning(cwFoundation).noquote() << "PathError: 需要传入的是文件夹路径，并且路径要存在！" << root;
        return false;
    }
    TQCacheCleaner::shared()->clearSlices(failed);
    // True means the folder was there and clearing was started; slices that could not be removed
    // don't change it, so callers look at `failed` for those.
    return true;
}

// --- Alerts ---

void TQTool::showAlertWithMsg(const QString &msg)
{
    TQAlertPresenter alert;
    alert.setMessageText(msg);
    alert.setAlertStyle(TQAlertPresenter::Informational);
    alert.addButtonWithTitle(QStringLiteral("好的"));
    alert.runModal();
}

void TQTool::showAlertWithMsg(const QString &msg, const std::function<void()> &success)
{
    int pressed = -1;
    {
        // The inner scope destroys the alert before `success` runs, so the callback can open
        // another dialog without this one still standing.
        TQAlertPresenter alert;
        alert.setMessageText(msg);
        alert.setAlertStyle(TQAlertPresenter::Critical);
        alert.addButtonWithTitle(QStringLiteral("确定"));
        alert.addButtonWithTitle(QStringLiteral("取消"));
        pressed = alert.runModal();
    }
    // The answer is matched with the order in which the buttons were added: 确定 came first and is
    // 0. Any other result skips the callback.
    if (pressed == 0 && success)
        success();
}

void TQTool::showDeviceFullAlertWithMsg(const QString &msg, const std::function<void()> &success)
{
    int pressed = -1;
    {
        TQAlertPresenter alert;
        alert.setMessageText(msg);
        alert.setAlertStyle(TQAlertPresenter::Critical);
        alert.addButtonWithTitle(QStringLiteral("取消"));
        alert.addButtonWithTitle(QStringLiteral("登陆"));
        pressed = alert.runModal();
    }
    // Here 取消 was added first, so the confirming button is 1, not 0 as in the alert above.
    // Reordering the buttons means changing this number.
    if (pressed == 1 && success)
        success();
}

// --- Toasts and spinner ---

void TQTool::showTextOnlyProgressHUD(const QString &text)
{
    // contentView() is called inside the closure, so the view is looked up on the main thread. The
    // inner call then finds itself there and runs directly.
    onMainThread([text] { showTextOnlyProgressHUD(text, contentView()); });
}

void TQTool::showTextOnlyProgressHUD(const QString &text, QWidget *view)
{
    // The closure may run later than this call, when the view might be gone; the guarded pointer
    // is then null and no toast is made.
    QPointer<QWidget> target(view);
    onMainThread([text, target] {
        if (!target)
            return;
        constexpr int kMargin = 10;
        TQBaseTextField *label = unBorderEditTextField();
        label->setStringValue(text);
        label->setFont(FontSize(14));
        label->setTextColor(Qt::white);
        label->setAlignment(Qt::AlignCenter);
        label->setBackgroundColor(Qt::transparent);
        // As wide as the text, never wider than the view it stands on; a longer text is cut
        // at its end.
        label->setTruncatesTail(true);
        // (Two points spare, so the centred bezel never reaches past an edge by rounding.)
        const int room = qMax(0, target->width() - 2 * kMargin - 2);
        // In a view 300 wide the room is 300 - 20 - 2 = 278: a text of 100 gets a label of 102,
        // one of 400 gets 278 and is cut.
        label->setGeometry(0, 0, qMin(label->fontMetrics().horizontalAdvance(text) + 2, room), 20);

        // One toast at a time: a new one takes the place of the one on screen.
        static QPointer<TQProgressHUD> shown;
        // Hidden without animation, so the old toast doesn't fade out beneath the new one. The
        // pointer is null once that panel has been deleted.
        if (shown)
            shown->hideAnimated(false);

        auto *hud = new TQProgressHUD(target);
        shown = hud;
        hud->setMode(TQProgressHUD::CustomView);
        hud->setCustomView(label);
        hud->setMargin(kMargin);
        hud->setYOffset(150);
        // Nothing else takes a toast down for good, so it has to leave its view when the timed
        // hide below ends.
        hud->setRemoveFromSuperViewOnHide(true);
        hud->showAnimated(true);
        hud->hideAnimated(true, kToastMs);
    });
}

quint64 TQTool::showProgressHUD()
{
    // Drawn before the work is handed over, so a caller on another thread gets its token at once,
    // perhaps before the spinner is up.
    const quint64 token = g_nextToken.fetch_add(1);
    onMainThread([token] {
        auto *hud = new TQProgressHUD(contentView());
        hud->setRemoveFromSuperViewOnHide(true);
        hud->showAnimated(true);
        spinners().insert(token, hud);
    });
    return token;
}

void TQTool::hidePregressHUD(quint64 token)
{
    onMainThread([token] {
        // take() also removes the entry. A token that is unknown or already used gives a null
        // pointer, and nothing happens.
        const QPointer<TQProgressHUD> hud = spinners().take(token);
        if (hud)
            hud->hideAnimated(true);
    });
}

void TQTool::hidePregressHUD()
{
    onMainThread([] {
        // Forgets every token first, so a later hide with an old one finds nothing. The call below
        // works on the view, not the map, and so also reaches toasts there.
        spinners().clear();
        TQProgressHUD::hideAllHUDsForView(contentView(), true);
    });
}

int TQTool::visibleSpinnerCount()
{
    int n = 0;
    for (const auto &hud : spinners()) {
        // Skips panels already deleted and those still fading out, so the count can drop before a
        // spinner has left the screen.
        if (hud && !hud->isHiding())
            ++n;
    }
    return n;
}
