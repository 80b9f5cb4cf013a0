#pragma once
// The page of the search popover: hot words and history, or suggestions for the typed text.
#include "foundation/TQViewController.h"

#include <QStringList>

class TQSearchPopVC : public TQViewController
{
    Q_OBJECT
public:
    enum class Mode { HotWords, Suggestions };

    TQSearchPopVC();
    void request_NormalData();
    void reloadPopView(const QString &text);

    Mode mode() const { return m_mode; }
    // The text whose suggestions are shown.
    QString suggestionText() const { return m_suggestionText; }

signals:
    void reloaded();

protected:
    void viewDidLoad() override;

private:
    Mode m_mode = Mode::HotWords;
    QString m_suggestionText;
    // Every request takes a new number; a reply that is not the latest one is dropped, so an
    // older text's suggestions never replace a newer one's.
    quint64 m_generation = 0;
};
