/*
 * Sends a result tab's searches and hands the pages read from the replies to the tab. Loading the
 * view builds the tab's views and sends the first search; a filter choice sends another through
 * the same requestData. The tab's registered reader reads the page off the main thread, then
 * showResults gets it. A generation number decides whether a reply is still wanted.
 */
#include "search/TQSearchTabVC.h"

#include "catalogue/TQFilterAndSortVC.h"

#include "foundation/TQOffMainThread.h"
#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"
#include "platform/TQTrace.h"
#include "search/SearchLog.h"

#include <QDebug>
#include <QPointer>

TQSearchTabVC::TQSearchTabVC(const QString &searchWord, const QString &type)
    : m_sw(searchWord.isNull() ? QStringLiteral("") : searchWord)
    , m_type(type)
{
}

void TQSearchTabVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
    // The views come before the search, since showResults fills them when the reply arrives.
    initUI();
    const QString none = QStringLiteral("");
    requestData(m_pageNo, none, none, none, none, none);
}

void TQSearchTabVC::requestData(qint32 pageNo, const QString &grade, const QString &format, const QString &bitRate,
                                const QString &typeId, const QString &corp)
{
    // After two requests the first holds 1 and m_generation is 2, so the first reply is dropped
    // whichever comes first. A failed request leaves the shown results in place.
    const quint64 mine = ++m_generation;
    TQHttpTool::request_SearchType(
        m_type, m_sw, pageNo, grade, format, bitRate, typeId, corp,
        [this, mine](const QJsonObject &reply) {
            // A filter chosen after this search was sent has the last word.
            if (mine != m_generation) {
                qCDebug(cwTrace).noquote() << m_type + QStringLiteral(" search: reply of an earlier search dropped");
                return;
            }
            const QJsonObject page = reply.value(QStringLiteral("content")).toObject().value(m_type).toObject();
            // The task works on its own copy of m_reader. Without a registered reader the result
            // is an empty std::any, which read() turns into null.
            TQOffMainThread::run<std::any>(
                this, [reader = m_reader, page] { return reader ? reader(page) : std::any(); },
                [this, mine](const std::any &results) {
                    // A filter chosen while the page was read has the last word too.
                    if (mine != m_generation) {
                        qCDebug(cwTrace).noquote()
                            << m_type + QStringLiteral(" search: reply of an earlier search dropped");
                        return;
                    }
                    showResults(results);
                    emit resultsChanged();
                });
        },
        [this](const HTTPError &e) {
            qCDebug(cwSearch).noquote() << m_type + QStringLiteral(" search failed:") << e.description;
        },
        this);
}

void TQSearchTabVC::addFilterBar()
{
    m_filVC = TQFilterAndSortVC::OptionalFilter(true, false, this);
    m_filVC->setGridFilter([self = QPointer<TQSearchTabVC>(this)](const QVariant &grade, const QVariant &bitrate,
                                                                  const QVariant &format, const QVariant &brandId,
                                                                  const QVariant &orderBy) {
        // A value the bar has not chosen is null here and goes out as "".
        if (self)
            self->gridFilter(grade.toString(), bitrate.toString(), format.toString(), brandId.toString(),
                             orderBy.toString());
    });
}

void TQSearchTabVC::gridFilter(const QString &grade, const QString &bitrate, const QString &format,
                               const QString &brandId, const QString &)
{
    // The bar gives bitrate before format and requestData takes format first, so the two swap
    // places here; the label goes out as corp.
    requestData(m_pageNo, grade, format, bitrate, QStringLiteral(""), brandId);
}
