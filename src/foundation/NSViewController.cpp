#include "foundation/NSViewController.h"

NSViewController::NSViewController(QObject *parent) : QObject(parent)
{
}

NSViewController::~NSViewController()
{
    // The view may still sit in another view; deleting it takes it out of there too.
    delete m_view.data();
}

QWidget *NSViewController::view()
{
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            setView(new QWidget);
        viewDidLoad();
        m_loading = false;
    }
    return m_view.data();
}

void NSViewController::setView(QWidget *view)
{
    if (m_view == view)
        return;
    delete m_view.data();
    m_view = view;
}

void NSViewController::loadView()
{
    setView(new QWidget);
}
