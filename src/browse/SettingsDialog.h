#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace shell {
class ObservableText;
}

namespace browse {

// The settings pop-up of the catalogue screens: the app's version, the difficulty level and
// the sort order of the lists, the feedback form and two diagnostic buttons. A level or sort
// choice goes into Config (and its store) the moment it is tapped; Done runs the handler of
// the screen that opened the dialog last, so that it reloads its list, and Cancel only closes.
// The radio groups show Config's values at each opening. One instance, built at the first
// opening and kept for the run.
class SettingsDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsDialog)

public:
    // It fits a phone held either way (320 x 480 at the layout density); the diagnostic
    // buttons, where they are offered, take a row more.
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 320;
    static constexpr int HEIGHT_WITH_DIAGNOSTICS = 368;
    static inline const QString VERSION = QStringLiteral("version");

    // Stores doneHandler (none: Done only closes), reads the version and shows the dialog modal
    // over the top-level application screen, centred; returns at once. Returns nullptr when no
    // widgets can be shown (no QApplication).
    static SettingsDialog* showDialog(const std::function<void()>& doneHandler);
    // Takes the dialog off screen; the instance stays.
    static void closeDialog();
    // The one instance, or nullptr before the first opening.
    static SettingsDialog* dialog();

    // The app's version as the application descriptor gives it; empty without one.
    QString version() const;
    // Sends "propertyChange" for VERSION.
    shell::ObservableText* versionProperty() const { return m_version; }

    // The text of the descriptor's root child versionNumber, in the namespace the root
    // declares; empty when there is none or the descriptor is not XML.
    static QString readVersion(const QByteArray& descriptor);

    // Whether the two diagnostic buttons are offered: in debug builds and builds that are not
    // store builds, where the debug log is written.
    static bool showsDiagnostics();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsDialog();
    void buildControls();
    void init();
    void showSelections();

    void onDone();
    void onCancel();
    void levelGroup_clickHandler(QAbstractButton* option);
    void sortBy_clickHandler(QAbstractButton* option);
    void feedbackButton_clickHandler();
    void debugButton_clickHandler();
    void showDeviceToken();

    static inline QPointer<SettingsDialog> s_dialog;

    std::function<void()> m_doneHandler;
    shell::ObservableText* m_version;

    QPushButton* m_cancel = nullptr;
    QPushButton* m_done = nullptr;
    QWidget* versionGroup = nullptr;
    QLabel* versionLabel = nullptr;
    QButtonGroup* m_levelGroup = nullptr;
    QRadioButton* levelGroupAll = nullptr;
    QRadioButton* levelGroupBeginner = nullptr;
    QRadioButton* levelGroupIntermediate = nullptr;
    QRadioButton* levelGroupAdvanced = nullptr;
    QButtonGroup* m_sortGroup = nullptr;
    QRadioButton* sortByLatest = nullptr;
    QRadioButton* sortByViewed = nullptr;
    QRadioButton* sortByDiscussed = nullptr;
    QAbstractButton* feedbackButton = nullptr;
    QPushButton* m_debugButton = nullptr;
    QPushButton* m_deviceTokenButton = nullptr;
};

} // namespace browse
