#include "search/TQSearchPopVC.h"

#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"

#include <QDebug>

TQSearchPopVC::TQSearchPopVC() = default;

void TQSearchPopVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->resize(364, 340);
    ViewLayer::setBackgroundColor(view(), QColor(59, 59, 59));
}

void TQSearchPopVC::request_NormalData()
{
    const quint64 mine = ++m_generation;
    TQHttpTool::request_HotWordsSuccess(
        [this, mine](const QJsonObject &) {
            if (mine != m_generation)
                return;
            m_mode = Mode::HotWords;
            emit reloaded();
        },
        [](const HTTPError &) { qDebug() << "request_HotWordsSuccess fail"; }, this);
}

void TQSearchPopVC::reloadPopView(const QString &text)
{
    const quint64 mine = ++m_generation;
    TQHttpTool::request_SearchSuggestWithWord(
        text,
        [this, mine, text](const QJsonObject &) {
            if (mine != m_generation)
                return;
            m_mode = Mode::Suggestions;
            m_suggestionText = text;
            emit reloaded();
        },
        [](const HTTPError &) { qDebug() << "request_SearchSuggestWithWord fail"; }, this);
}
