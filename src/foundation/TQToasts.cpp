#include "foundation/TQToasts.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQTextMetrics.h"
#include "foundation/TQViewFactory.h"
#include "platform/TQProgressHUD.h"
#include "platform/TQQueuedCall.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>

namespace {

// Runs `fn` on the main thread: now when already there, else queued.
void onMainThread(std::function<void()> fn)
{
    QCoreApplication *app = QCoreApplication::instance();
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
    static QHash<quint64, QPointer<TQProgressHUD>> map;
    return map;
}

std::atomic<quint64> g_nextToken{1};

} // namespace


void TQToasts::showTextOnlyProgressHUD(const QString &text)
{
    onMainThread([text] { showTextOnlyProgressHUD(text, contentView()); });
}

void TQToasts::showTextOnlyProgressHUD(const QString &text, QWidget *view)
{
    QPointer<QWidget> target(view);
    onMainThread([text, target] {
        if (!target)
            return;
        constexpr int kMargin = 10;
        TQBaseTextField *label = TQViewFactory::unBorderEditTextField();
        label->setStringValue(text);
        label->setFont(TQTextMetrics::FontSize(14));
        label->setTextColor(Qt::white);
        label->setAlignment(Qt::AlignCenter);
        label->setBackgroundColor(Qt::transparent);
        // As wide as the text, never wider than the view it stands on; a longer text is cut
        // at its end.
        label->setTruncatesTail(true);
        // (Two points spare, so the centred bezel never reaches past an edge by rounding.)
        const int room = qMax(0, target->width() - 2 * kMargin - 2);
        label->setGeometry(0, 0, qMin(label->fontMetrics().horizontalAdvance(text) + 2, room), 20);

        // One toast at a time: a new one takes the place of the one on screen.
        static QPointer<TQProgressHUD> shown;
        if (shown)
            shown->hideAnimated(false);

        auto *hud = new TQProgressHUD(target);
        shown = hud;
        hud->setMode(TQProgressHUD::CustomView);
        hud->setCustomView(label);
        hud->setMargin(kMargin);
        hud->setYOffset(150);
        hud->setRemoveFromSuperViewOnHide(true);
        hud->showAnimated(true);
        hud->hideAnimated(true, kToastMs);
    });
}

quint64 TQToasts::showProgressHUD()
{
    const quint64 token = g_nextToken.fetch_add(1);
    onMainThread([token] {
        auto *hud = new TQProgressHUD(contentView());
        hud->setRemoveFromSuperViewOnHide(true);
        hud->showAnimated(true);
        spinners().insert(token, hud);
    });
    return token;
}

void TQToasts::hidePregressHUD(quint64 token)
{
    onMainThread([token] {
        const QPointer<TQProgressHUD> hud = spinners().take(token);
        if (hud)
            hud->hideAnimated(true);
    });
}

void TQToasts::hidePregressHUD()
{
    onMainThread([] {
        spinners().clear();
        TQProgressHUD::hideAllHUDsForView(contentView(), true);
    });
}

int TQToasts::visibleSpinnerCount()
{
    int n = 0;
    for (const auto &hud : spinners()) {
        if (hud && !hud->isHiding())
            ++n;
    }
    return n;
}
