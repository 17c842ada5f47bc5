#pragma once

#include "Finger.h"

#include "platform/ui/PopUpManager.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

// The top-level application screen of a dialog test: an 800 x 600 window registered with the
// pop-up layer, filled by one button that counts the taps reaching what lies beneath dialogs.
struct DialogScreen {
    DialogScreen()
    {
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        underneath = new QPushButton(QStringLiteral("beneath"), window.get());
        underneath->setGeometry(0, 0, 800, 600);
        tapsBeneath = std::make_unique<QSignalSpy>(underneath, &QPushButton::clicked);
        platform::ui::PopUpManager::setTopLevelApplication(window.get());
        window->show();
        finger = std::make_unique<Finger>(window.get());
    }

    ~DialogScreen()
    {
        platform::ui::PopUpManager::setTopLevelApplication(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool exposed() { return QTest::qWaitForWindowExposed(window.get()); }

    int covers() const
    {
        return static_cast<int>(
            window->findChildren<QWidget*>(QStringLiteral("modalCover"), Qt::FindDirectChildrenOnly)
                .size());
    }

    // A tap near the window's top-left corner, away from any centred dialog.
    void tapBeneath() { finger->tap(window.get(), QPoint(20, 20)); }

    void tapOn(QWidget* widget) { finger->tap(widget, widget->rect().center()); }

    std::unique_ptr<QWidget> window;
    QPushButton* underneath = nullptr;
    std::unique_ptr<QSignalSpy> tapsBeneath;
    std::unique_ptr<Finger> finger;
};

// Where a widget lies in its window.
inline QRect inWindow(const QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Whether inner is centred over outer, give or take the half pixel of odd sizes.
inline bool centredOver(const QRect& inner, const QRect& outer)
{
    const QPointF a = QRectF(inner).center();
    const QPointF b = QRectF(outer).center();
    return qAbs(a.x() - b.x()) <= 1.0 && qAbs(a.y() - b.y()) <= 1.0;
}
