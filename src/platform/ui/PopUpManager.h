#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

// The pop-up layer of the application window. A pop-up is placed over a parent (or the top-level
// application widget), above everything else in that window; a modal one comes with a cover over
// the whole window that takes every pointer and key press meant for what lies beneath. Pop-ups
// stack: each one added or brought to the front lies above the others. Nothing here waits for
// the user. While shown, a pop-up is a child of the window; removing it hides it and detaches it
// (no parent), leaving it to its owner.
class PopUpManager final {
public:
    // The widget pop-ups go over when no parent is given (the application's main widget).
    static void setTopLevelApplication(QWidget* widget);
    static QWidget* topLevelApplication();

    // Shows popUp over parent (nullptr: the top-level application). Adding a pop-up that is
    // already shown moves it to the new parent and modality without a second cover.
    static void addPopUp(QWidget* popUp, QWidget* parent = nullptr, bool modal = false);
    // Centres popUp over its parent; it stays centred when the parent or the window is resized.
    static void centerPopUp(QWidget* popUp);
    static void bringToFront(QWidget* popUp);
    static void removePopUp(QWidget* popUp);

    static bool isPopUp(const QWidget* popUp);
    static bool isModal(const QWidget* popUp);
    // The cover beneath a modal pop-up, or nullptr.
    static QWidget* modalCover(const QWidget* popUp);
    // Shown pop-ups, bottom to top.
    static QList<QWidget*> popUps();

private:
    PopUpManager() = delete;
};

} // namespace platform::ui
