#pragma once
// What the four result tabs share: the word, the page number (always 0), one search of the
// tab's type per request, and only the latest request's reply shown.
#include "foundation/ModelMapping.h"
#include "foundation/TQViewController.h"

#include <QJsonObject>

#include <any>
#include <functional>
#include <memory>

class TQFilterAndSortVC;

class TQSearchTabVC : public TQViewController
{
    Q_OBJECT
public:
    QString sw() const { return m_sw; }
    qint32 pageNo() const { return m_pageNo; }
    // The service's type of this tab: "album", "track", "songlist" or "artist".
    QString searchType() const { return m_type; }

    // One search of this tab's type for the word; its reply replaces the results unless a
    // later search was sent meanwhile.
    void requestData(qint32 pageNo, const QString &grade, const QString &format, const QString &bitRate,
                     const QString &typeId, const QString &corp);
    // The filter bar's callback (grade, bitrate, format, label, sort): a fresh search with the
    // filter; the tabs have no sort, so orderBy is not sent.
    void gridFilter(const QString &grade, const QString &bitrate, const QString &format, const QString &brandId,
                    const QString &orderBy);

signals:
    // A reply was shown (tests wait on it).
    void resultsChanged();

protected:
    TQSearchTabVC(const QString &searchWord, const QString &type);
    // Loading the view sends the first search.
    void viewDidLoad() override;
    // The tab's own views, made while the view loads.
    virtual void initUI() = 0;
    // The filter bar (filter button, no sort), placed by the bar itself on this page; its choices
    // come back through gridFilter.
    void addFilterBar();
    // The tab reads its result pages as `Model`: a page of thousands of hits is read off the
    // main thread, and showResults gets the model (null for a page it cannot read).
    template <class Model> void readsPagesAs()
    {
        m_reader = [](const QJsonObject &page) -> std::any { return ModelMapping::modelWithJSON<Model>(page); };
    }
    template <class Model> static std::shared_ptr<Model> read(const std::any &results)
    {
        const auto *model = std::any_cast<std::shared_ptr<Model>>(&results);
        return model ? *model : nullptr;
    }
    // The read result page of the reply's "content" (read from an empty object when it has none).
    virtual void showResults(const std::any &results) = 0;

private:
    QString m_sw;
    QString m_type;
    qint32 m_pageNo = 0;
    quint64 m_generation = 0;
    std::function<std::any(const QJsonObject &)> m_reader;
    std::shared_ptr<TQFilterAndSortVC> m_filVC;

public:
    TQFilterAndSortVC *filterBar() const { return m_filVC.get(); }
};
