#pragma once
// A page controller: owns one view that is built on first request, then told it has loaded.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class NSViewController : public QObject, public std::enable_shared_from_this<NSViewController>
{
    Q_OBJECT
public:
    explicit NSViewController(QObject *parent = nullptr);
    ~NSViewController() override;

    // Builds the view on the first call (loadView, then viewDidLoad); the same view afterwards.
    QWidget *view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    // Replaces the view (before or after loading); the controller owns it.
    void setView(QWidget *view);

protected:
    // Makes the view; the default is an empty plain widget.
    virtual void loadView();
    // Runs once, right after the view exists.
    virtual void viewDidLoad() {}

private:
    QPointer<QWidget> m_view;
    bool m_loading = false;
};

using NSViewControllerPtr = std::shared_ptr<NSViewController>;
