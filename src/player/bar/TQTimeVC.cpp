/*
 * Puts a single time label in a view and passes its text in and out; reading before the view has
 * loaded gives an empty string.
 */
#include "player/bar/TQTimeVC.h"

#include "foundation/TQBaseTextField.h"
#include "player/bar/TQTimeView.h"

#include <QVBoxLayout>

TQTimeVC::TQTimeVC(QObject *parent) : TQViewController(parent)
{
}

void TQTimeVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    auto *lay = new QVBoxLayout(view());
    lay->setContentsMargins(0, 0, 0, 0);
    m_timeView = new TQTimeView(view());
    lay->addWidget(m_timeView);
}

void TQTimeVC::setTimeString(const QString &text)
{
    // Called for its effect: loading the view creates m_timeView, which is used next.
    view();
    m_timeView->timeTextField()->setStringValue(text);
}

QString TQTimeVC::timeString() const
{
    return m_timeView ? m_timeView->timeTextField()->stringValue() : QString();
}
